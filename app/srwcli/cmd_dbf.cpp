// srwcli dbf info|dump FILE: a look into one table as the engine sees it.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"

namespace srw::cli {

namespace {

// Keeps one value on one line of a tab-separated table: tabs, line ends,
// backslashes and other control bytes are written as escapes.
std::string Escape(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Bytes of 0x80 and above are copied unchanged, so multibyte UTF-8 sequences pass through
    // whole.
    for (unsigned char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default:
            // The remaining control bytes and DEL become \xHH with upper-case hex; byte 7, for
            // instance, is written "\x07".
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out;
}

// Two upper-case hex digits per byte with no separator; h holds the two digits and the terminator.
std::string Hex(const std::uint8_t* p, std::size_t n) {
    std::string out;
    char h[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(h, sizeof h, "%02X", p[i]);
        out += h;
    }
    return out;
}

int Info(Tdbf& t, Context& ctx) {
    const DbfLayout& l = t.Layout();
    const std::uint8_t* h = l.Header();
    const std::int64_t onDisk = t.RecordsOnDisk();
    char date[16];
    // Header bytes 1 to 3 are the update date with the year counted from 1900: a first byte of 125
    // prints as 2025.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1900 + h[1], h[2], h[3]);
    // "reserved" shows header bytes 12 to 31, 20 bytes, as one hex string.
    ctx.out << "file\t" << t.FileName() << "\n"
            << "version\t" << static_cast<int>(h[0]) << "\n"
            << "updated\t" << date << "\n"
            << "records\t" << t.RecordCount() << "\n"
            << "records_on_disk\t" << onDisk << "\n"
            << "header_length\t" << l.HeaderLength() << "\n"
            << "record_length\t" << l.RecordLength() << "\n"
            << "reserved\t" << Hex(h + 12, 20) << "\n";
    const bool endMark = t.EndMarkInPlace();
    ctx.out << "end_mark\t" << (endMark ? "ok" : "missing") << "\n";
    ctx.out << "fields\t" << l.FieldCount() << "\n";
    // One line per field: name converted from the DOS code page, type, width, decimals, then the
    // field's offset within the record.
    for (int i = 0; i < l.FieldCount(); ++i)
        ctx.out << "field\t" << DosToUtf8(l.FieldName(i)) << "\t" << l.FieldType(i) << "\t" << l.FieldLength(i) << "\t"
                << l.FieldDecimals(i) << "\t" << l.FieldOffset(i) << "\n";

    // Problems are only listed: info still returns kExitOk when it finds any.
    std::vector<std::string> problems;
    if (t.Problem() != DbfProblem::None) problems.push_back(t.ProblemText(Lang::Ukrainian));
    // Whole records stored beyond the count in the header are reported with their number, e.g. 5
    // on disk against 3 counted gives "2 complete record(s)".
    if (onDisk > t.RecordCount())
        problems.push_back(std::to_string(onDisk - t.RecordCount()) + " complete record(s) past the header count");
    if (!endMark) problems.push_back("no end mark right after the last counted record");
    for (const auto& p : problems) ctx.out << "problem\t" << p << "\n";
    return kExitOk;
}

// For a file the engine refuses: what its first 32 bytes claim, so that the
// damage can be judged.
void RawHeader(const std::string& name, Context& ctx) {
    // A failure to resolve, open or read ends quietly, leaving only the message Run has already
    // printed.
    auto path = PathResolver::Resolve(name);
    if (!path) return;
    FileIo& io = FileIo::Default();
    const int fd = io.Open(*path, OpenMode::Read);
    if (fd < 0) return;
    // Zeroed first, so a short read leaves zeros. With fewer than 12 bytes read, only the name and
    // size are printed.
    std::uint8_t h[32] = {};
    const ssize_t got = io.ReadAt(fd, h, sizeof h, 0);
    const std::int64_t size = io.Size(fd);
    io.Close(fd);
    ctx.out << "file\t" << name << "\n" << "size\t" << size << "\n";
    if (got < 12) return;
    // The numbers are little-endian: bytes 4 to 7 are the record count, 8 to 9 the header length,
    // 10 to 11 the record length. Bytes 10 27 00 00 give 0x2710 = 10000. h[7] is widened to 32
    // bits first, because shifting a promoted int with the top bit set by 24 would overflow.
    ctx.out << "version\t" << static_cast<int>(h[0]) << "\n"
            << "records\t" << (h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24)) << "\n"
            << "header_length\t" << (h[8] | (h[9] << 8)) << "\n"
            << "record_length\t" << (h[10] | (h[11] << 8)) << "\n";
}

int Dump(Tdbf& t, Context& ctx) {
    ctx.out << "#\tdeleted";
    for (int i = 0; i < t.FieldCount(); ++i) ctx.out << "\t" << DosToUtf8(t.Layout().FieldName(i));
    ctx.out << "\n";
    std::string line;
    // Each record's line is built whole and then written. The abort request is checked after every
    // record and ends the dump with exit 1.
    while (t.ReadNext()) {
        line = std::to_string(t.RecordNumber());
        line += t.IsDeleted() ? "\t1" : "\t0";
        for (int i = 0; i < t.FieldCount(); ++i) {
            line += '\t';
            line += Escape(DosToUtf8(t.GetValue(i)));
        }
        line += '\n';
        ctx.out << line;
        if (ctx.status.AbortRequested()) return kExitFail;
    }
    // ReadNext returning false means either the end or a failure; Error() tells the two apart.
    if (t.Error()) {
        ctx.err << "srwcli dbf: read error in " << t.FileName() << "\n";
        return kExitFail;
    }
    return kExitOk;
}

int Run(const std::vector<std::string>& args, Context& ctx) {
    const Command& self = *Registry::Find("dbf");
    // "dbf" has no valued options, only the --scrambled flag.
    Args a(args, {}, {"scrambled"});
    if (!a.ok()) return UsageError(ctx, self, a.error());
    if (a.positional().size() != 2) return UsageError(ctx, self, "expected 'info FILE' or 'dump FILE'");
    const std::string& what = a.positional()[0];
    if (what != "info" && what != "dump") return UsageError(ctx, self, "unknown subcommand '" + what + "'");

    Tdbf t;
    t.SetFileName(a.positional()[1]);
    t.SetScrambled(a.has("scrambled"));
    if (!t.OpenRead()) {
        ctx.err << "srwcli dbf: " << t.ProblemText(Lang::Ukrainian) << "\n";
        // Only info on a file judged Damaged gets the raw header. dump, and every other refusal,
        // prints just the message.
        if (what == "info" && t.Problem() == DbfProblem::Damaged) {
            RawHeader(t.FileName(), ctx);
            ctx.out << "problem\t" << t.ProblemText(Lang::Ukrainian) << "\n";
        }
        return kExitFail;
    }
    // A table that opens with a problem is still shown. The problem goes to stderr, and info also
    // lists it among its problem lines.
    if (t.Problem() != DbfProblem::None) ctx.err << "srwcli dbf: " << t.ProblemText(Lang::Ukrainian) << "\n";
    return what == "info" ? Info(t, ctx) : Dump(t, ctx);
}

} // namespace

// Run finds its own synopsis by the name "dbf" given here; the two must match.
SRW_CLI_COMMAND(dbf, "dbf", "info|dump FILE [--scrambled]",
                "show a table's header and fields, or dump its records as tab-separated text", Run,
                "info FILE   the table's header as name<TAB>value lines: size, version, date,\n"
                "            record count and length, end mark, one line per field (name,\n"
                "            type, width, decimals), and the problems found in the file\n"
                "dump FILE   the records as tab-separated lines after a header line: record\n"
                "            number, deleted, then every field, texts converted from the DOS\n"
                "            code page to UTF-8\n"
                "--scrambled the records are scrambled (operations, users): unscramble them\n"
                "\n"
                "Any dBASE III table; nothing is written.\n"
                "example: srwcli dbf dump bk_06_25.dbf\n");

} // namespace srw::cli
