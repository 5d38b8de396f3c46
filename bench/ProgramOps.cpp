/*
 * Lets a caller with nothing but plain C++ types run the record layer and the share sort, each
 * call building its own RecordFile or App and turning a reported file error into a
 * std::runtime_error.
 */
#include "ProgramOps.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include <stdexcept>
#include <vector>

namespace program {

namespace {
void check(const vemo::FileError& e)
{
    if (e)
        throw std::runtime_error(e.description.toStdString());
}
} // namespace

std::size_t readAll(const std::string& path)
{
    std::vector<vemo::EqyRecord> all;
    check(vemo::RecordFile<vemo::EqyRecord>(QString::fromStdString(path)).readAll(all));
    return all.size();
}

void rewrite(const std::string& path)
{
    const vemo::RecordFile<vemo::EqyRecord> file(QString::fromStdString(path));
    std::vector<vemo::EqyRecord> all;
    // A failed read throws here, before the rewrite could replace the file with an incomplete
    // list.
    check(file.readAll(all));
    check(file.rewrite(all));
}

void sortEquities(const std::string& folder, const std::string& fileName)
{
    vemo::App app;  // no shell: no progress box; no prompter: failures come back here
    app.settings.DataPath = QString::fromStdString(folder);
    app.pf.EqyFile = QString::fromStdString(fileName);
    check(vemo::SortEquities(app));
}

std::string readAllEncoded(const std::string& path)
{
    std::vector<vemo::EqyRecord> all;
    check(vemo::RecordFile<vemo::EqyRecord>(QString::fromStdString(path)).readAll(all));
    // Given its full size at once, so that record i is encoded in place at i * Length; no records
    // give an empty string.
    std::string out(all.size() * vemo::EqyRecord::Length, '\0');
    for (std::size_t i = 0; i < all.size(); ++i)
        vemo::reccodec::encodeTo(all[i], out.data() + i * vemo::EqyRecord::Length);
    return out;
}

} // namespace program
