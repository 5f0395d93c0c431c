// libFuzzer target: opening and reading arbitrary table and index bytes.
//
// Input: two bytes (little-endian) giving the table's length, the table's
// bytes, then the index file's bytes. The index is made newer than the table
// so that it is loaded, not rebuilt. Every read path must stay inside its
// buffers and either hand out records of the declared layout or refuse.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "storage/Tdbf.h"
#include "storage/Tix.h"

namespace {

// One scratch folder per run, removed at exit.
struct ScratchFolder {
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "srw-fuzz-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const std::string& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}

void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

void ReadEverything(srw::Tdbf& t) {
    int guard = 0;
    while (t.ReadNext() && ++guard < 5000) {
        for (int i = 0; i < t.FieldCount(); ++i) {
            (void)t.GetValue(i);
            (void)t.GetField(i);
        }
        (void)t.IsDeleted();
        (void)t.GetDate("DT");
        (void)t.GetDouble("SUM");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t tableSize = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    if (tableSize > size) tableSize = size;
    const std::string table = Folder() + "/t.dbf";
    const std::string index = Folder() + "/t0.xsr";
    Put(table, data, tableSize);
    Put(index, data + tableSize, size - tableSize);
    struct timespec times[2] = {{0, UTIME_OMIT}, {4000000000LL, 0}};
    ::utimensat(AT_FDCWD, index.c_str(), times, 0);

    {
        srw::Tdbf t;
        t.SetFileName(table);
        if (t.OpenRead()) {
            ReadEverything(t);
            t.Go(data[0] % 8);
            ReadEverything(t);
            if (t.LoadAll()) ReadEverything(t);
            (void)t.RecordsOnDisk();
            (void)t.EndMarkInPlace();
        }
    }
    {
        srw::Tdbf t;
        t.SetFileName(table);
        if (t.OpenWrite() && t.LockHeader()) {
            t.ClearBuffer();
            t.Append();
            t.DeleteRecord(1);
            t.UnlockHeader();
        }
    }
    {
        srw::Tix ix;
        ix.SetShowProgress(false);
        if (ix.OpenWithIndex(table, index, 0)) {
            ix.SeekPrefix(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 3)));
            int guard = 0;
            while (ix.Fetch() && ++guard < 1000) (void)ix.GetValue("NAME");
            ix.SeekExact("A");
            ix.NextEqual("A");
        }
    }
    return 0;
}
