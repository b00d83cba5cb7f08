#include "report/export/export_files.h"

#include "runtime/exception.h"
#include "runtime/messages.h"

#include <utility>

namespace quittung::report {

ExportFiles::~ExportFiles() = default;

QIODevice& ExportFiles::open(const QString& fileName)
{
    auto file = std::make_unique<PendingFile>(fileName);
    if (!file->open())
        throw Exception(formatMessage(msg::SFCreateErrorEx, {fileName, file->errorString()}));
    if (m_hashing)
        file->hashWhileWriting();
    m_files.push_back(std::move(file));
    return m_files.back()->device();
}

QStringList ExportFiles::fileNames() const
{
    QStringList names;
    for (const auto& file : m_files)
        names << file->fileName();
    return names;
}

std::vector<PendingFile*> ExportFiles::files() const
{
    std::vector<PendingFile*> files;
    for (const auto& file : m_files)
        files.push_back(file.get());
    return files;
}

QStringList ExportFiles::publish()
{
    PendingFile::publishAll(files());
    return failures();
}

QStringList ExportFiles::failures() const
{
    QStringList failures;
    for (const auto& file : m_files) {
        if (!file->published())
            failures << formatMessage(msg::SFCreateErrorEx, {file->fileName(), file->errorString()});
    }
    return failures;
}

std::vector<std::unique_ptr<PendingFile>> ExportFiles::take()
{
    return std::exchange(m_files, {});
}

} // namespace quittung::report
