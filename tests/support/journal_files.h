#pragma once

// Journal files as other programs see them: SQL run through SQLite itself, CSV read as a
// spreadsheet reads it.

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>
#include <vector>

// Runs SQL on a database file through SQLite itself, as another program would.
inline void sql(const QString& fileName, const char* statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(fileName).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A CSV file as a spreadsheet reads it: quoted fields may hold separators, quotes and line breaks.
inline std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> rows(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            rows.back() << std::exchange(field, QString());
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rows.back() << std::exchange(field, QString());
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().isEmpty() && field.isEmpty())
        rows.pop_back();
    return rows;
}

// The journal's CSV export as an accountant's spreadsheet reads it: a byte-order mark, then a
// header line naming the fields of the lines after it.
struct JournalCsv {
    explicit JournalCsv(const QByteArray& bytes)
        : byteOrderMark(bytes.startsWith("\xEF\xBB\xBF"))
        , rows(parseCsv(QString::fromUtf8(byteOrderMark ? bytes.mid(3) : bytes)))
    {
    }

    // The field of a line (1 for the first after the header) under the header's name.
    QString field(std::size_t row, const char* name) const
    {
        const qsizetype column = rows.empty() ? -1 : rows[0].indexOf(QString::fromUtf8(name));
        if (column < 0 || row >= rows.size()) {
            ADD_FAILURE() << "no field " << name << " in line " << row;
            return QString();
        }
        return rows[row].value(column);
    }

    bool byteOrderMark;
    std::vector<QStringList> rows;
};
