#pragma once
// Reads of one file that fail part-way, as a failing disk, stick or share fails them: the bytes
// before the bad block are given, then every read from there on fails with EIO. ReadCuts.cpp
// takes the place of the C library's read family (read, pread and their checked forms) in every
// test executable, as FolderListings.cpp does for the listings, so that the cut is met however
// the program reads: its own reads, QFile's or the C++ library's.
#include <cerrno>
#include <QtGlobal>

namespace vemo::testing {

class ReadCut {
public:
    // Reads of the file named `name` (its name alone, any letter case, in any folder) fail
    // from byte `at` on with `err`; with 0 the file ends there instead (one cut short under
    // the read: its size at the open is larger).
    ReadCut(const char* name, qint64 at, int err = EIO);
    ~ReadCut();
    ReadCut(const ReadCut&) = delete;
    ReadCut& operator=(const ReadCut&) = delete;
    // The reads failed so far: a reader that stops at the failure meets it a few times, one
    // that waits for more bytes meets it without end.
    static long refused();
};

// The bytes the process reads (the read family) while one of these lives, of every file or of
// those whose names begin with `prefix` (any letter case, in any folder): what a command costs in
// reads, however it reads.
class BytesRead {
public:
    explicit BytesRead(const char* prefix = "");
    ~BytesRead();
    BytesRead(const BytesRead&) = delete;
    BytesRead& operator=(const BytesRead&) = delete;
    static qint64 count();
};

} // namespace vemo::testing
