#pragma once

// A program folder as the build lays it out, for tests that make receipts in a temporary one:
// Forms/ with the two templates of the repository (QUITTUNG_FORMS_DIR), PDF/ and JPG/.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline void layOutProgramFolder(const QString& folder)
{
    QDir program(folder);
    for (const char* sub : {"Forms", "PDF", "JPG"})
        ASSERT_TRUE(program.mkpath(QString::fromLatin1(sub)));
    for (const char* form : {"Quittung.Dat", "QuittungA4.Dat"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUITTUNG_FORMS_DIR "/") + QString::fromLatin1(form),
            program.filePath(QStringLiteral("Forms/") + QString::fromLatin1(form))));
}
