/*
 * Reads, creates and edits a package file: a 14-byte header, then one record per entry holding
 * name length, name, data length and data. clsFilePKZ keeps one open file and a copy of the header
 * fields; lookups, extraction and deletion reach an entry through WalkTo, which steps over the
 * records before it. Adding an entry writes its record at the end of the file but changes the
 * count and total only in memory. UpDateHeader must therefore follow the additions, because
 * closing does not store them.
 */
#include "app/tool_package.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "platform/files/whole_file.h"
#include "platform/text/codec.h"
#include "platform/runtime/vb.h"

namespace {

namespace text = vyx::platform::text;

// Signature 3, version 1, entry count 4, first entry position 2 and total data length 4 bytes make
// 14.
constexpr std::int64_t kHeaderSize = 14;
// Positions in the header count from one, so 15 means file offset 14, right behind the header.
constexpr std::int16_t kFirstEntryPosition = 15;

void PutLe(std::uint8_t* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Each byte is widened before the shift, so a high fourth byte cannot run into the sign of an int.
// The bytes 34 12 give 0x1234.
std::uint32_t GetLe(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// Seeking before each transfer also meets the C rule that an update stream needs a repositioning
// between reading and writing. A short read counts as failure.
bool ReadAt(std::FILE* f, std::int64_t offset, void* buf, std::size_t n) {
    if (::fseeko(f, offset, SEEK_SET) != 0) return false;
    return std::fread(buf, 1, n, f) == n;
}
bool WriteAt(std::FILE* f, std::int64_t offset, const void* buf, std::size_t n) {
    if (::fseeko(f, offset, SEEK_SET) != 0) return false;
    return std::fwrite(buf, 1, n, f) == n;
}

// Stored names use "\" and the ANSI code page; handed-out names "/" and UTF-8.
std::string ToStoredName(std::string_view name) {
    std::string bytes = text::EncodeAnsi(name);
    std::replace(bytes.begin(), bytes.end(), '/', '\\');
    return bytes;
}
std::string FromStoredName(std::string_view bytes) {
    // Decoding comes before the swap because in a double-byte code page the byte of "\" can be the
    // second half of a character.
    std::string name = text::DecodeAnsi(bytes);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool MakeDirs(const std::string& folder) {
    if (folder.empty()) return true;
    return modMain::CreateFolderPath(folder);
}

// Writes the whole file beside its final name and renames it into place, so a
// failure never leaves a half-written file under that name.
bool WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::string folder = FolderOf(path);
    // A path without a slash belongs to the current folder, which is tested as "." because
    // DirExists rejects an empty name.
    if (!clsFilePKZ::DirExists(folder.empty() ? "." : folder) && !MakeDirs(folder)) return false;
    // Tools must stay runnable after unpacking.
    return vyx::platform::files::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(data), size), 0755);
}

}  // namespace

clsFilePKZ::clsFilePKZ() = default;

clsFilePKZ::~clsFilePKZ() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    ResetHeader();
    filename_.clear();
}

// Only false has an effect; a package is opened through OpenAchive or CreateAchive.
void clsFilePKZ::SetIsOpen(bool value) {
    if (!value) CloseAchive();
}

void clsFilePKZ::ResetHeader() {
    fileLength_ = 0;
    firstEntryPosition_ = 0;
    signature_[0] = signature_[1] = signature_[2] = ' ';
    fileCount_ = 0;
    version_ = 0;
}

// Count, position and length are parameters so that DeleteFile can build the header of a new
// package without touching this object's fields. Signature and version still come from the object.
std::string clsFilePKZ::HeaderBytes(std::int32_t count, std::int16_t firstEntry, std::int32_t length) const {
    std::uint8_t h[kHeaderSize];
    std::copy(signature_, signature_ + 3, h);
    h[3] = version_;
    PutLe(h + 4, static_cast<std::uint32_t>(count), 4);
    PutLe(h + 8, static_cast<std::uint16_t>(firstEntry), 2);
    PutLe(h + 10, static_cast<std::uint32_t>(length), 4);
    return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

bool clsFilePKZ::WriteHeader(std::FILE* file) const {
    const std::string h = HeaderBytes(fileCount_, firstEntryPosition_, fileLength_);
    return WriteAt(file, 0, h.data(), h.size()) && std::fflush(file) == 0;
}

bool clsFilePKZ::CreateAchive() {
    try {
        // The fields are set first because WriteHeader stores whatever they hold.
        signature_[0] = 'P';
        signature_[1] = 'K';
        signature_[2] = 'Z';
        version_ = 1;
        firstEntryPosition_ = kFirstEntryPosition;
        fileCount_ = 0;
        fileLength_ = 0;
        if (file_) std::fclose(file_);
        file_ = std::fopen(filename_.c_str(), "w+b");  // a new archive keeps nothing of an old file
        if (!file_) return false;
        if (!WriteHeader(file_)) return false;
        isOpen_ = true;
        return true;
    } catch (...) {
        return false;
    }
}

bool clsFilePKZ::OpenAchive() {
    try {
        if (file_) std::fclose(file_);
        file_ = std::fopen(filename_.c_str(), "r+b");
        if (!file_) file_ = std::fopen(filename_.c_str(), "rb");  // a read-only package still unpacks
        if (!file_) return false;
        // Set before the header is read, so after a false return for a short file CloseAchive
        // still releases the handle.
        isOpen_ = true;
        std::uint8_t h[kHeaderSize];
        if (!ReadAt(file_, 0, h, sizeof h)) return false;  // short file: header stays blank
        std::copy(h, h + 3, signature_);
        version_ = h[3];
        fileCount_ = static_cast<std::int32_t>(GetLe(h + 4, 4));
        firstEntryPosition_ = static_cast<std::int16_t>(GetLe(h + 8, 2));
        fileLength_ = static_cast<std::int32_t>(GetLe(h + 10, 4));
        return true;
    } catch (...) {
        return false;
    }
}

// Does nothing on a package that is not open, so it may be called twice. Counts not yet stored by
// UpDateHeader are lost with the reset.
void clsFilePKZ::CloseAchive() {
    if (!isOpen_) return;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    ResetHeader();
    isOpen_ = false;
}

// Rewrites only the count at offset 4 and the total at offset 10; signature, version and first
// position stay as they are on disk. A package opened read-only makes the write fail and gives
// false.
bool clsFilePKZ::UpDateHeader() {
    if (!isOpen_ || !file_) return false;
    std::uint8_t b[4];
    PutLe(b, static_cast<std::uint32_t>(fileCount_), 4);
    if (!WriteAt(file_, 4, b, 4)) return false;
    PutLe(b, static_cast<std::uint32_t>(fileLength_), 4);
    return WriteAt(file_, 10, b, 4) && std::fflush(file_) == 0;
}

std::int64_t clsFilePKZ::CurrentFileSize() const {
    // Flushing first lets fstat count bytes still held in the stream's buffer. Callers must test
    // for -1.
    if (!file_ || std::fflush(file_) != 0) return -1;
    struct stat st {};
    if (::fstat(::fileno(file_), &st) != 0) return -1;
    return st.st_size;
}

// Finds an entry by stepping over each one before it, since the package has no index table; the
// cost grows with the index. The entry is overwritten on the way, so its contents are valid only
// after a true result.
bool clsFilePKZ::WalkTo(std::int32_t index, Entry& entry, std::vector<std::string>* earlierNames) {
    if (!isOpen_ || !file_ || index < 0) return false;
    const std::int64_t end = CurrentFileSize();
    std::int64_t pos = static_cast<std::int64_t>(firstEntryPosition_) - 1;
    // A reset header has position 0 and fails here, as does a start that would overlap the header.
    if (pos < kHeaderSize || end < 0) return false;
    for (std::int32_t i = 0; i <= index; ++i) {
        std::uint8_t len[2];
        if (pos + 2 > end || !ReadAt(file_, pos, len, 2)) return false;
        const std::int64_t n = GetLe(len, 2);
        // The name and the 4-byte data length must fit before the end, so a false name length
        // cannot lead to a read past it.
        if (pos + 2 + n + 4 > end) return false;
        std::string stored(static_cast<std::size_t>(n), '\0');
        std::uint8_t size[4];
        // These reads carry on from where ReadAt stopped, directly behind the name length; a seek
        // in between would break them.
        if ((n > 0 && std::fread(stored.data(), 1, stored.size(), file_) != stored.size()) ||
            std::fread(size, 1, 4, file_) != 4)
            return false;
        // Read as signed, so lengths from 0x80000000 upwards turn negative and are rejected below.
        const auto s = static_cast<std::int32_t>(GetLe(size, 4));
        if (s < 0 || pos + 6 + n + s > end) return false;  // an entry past the end of the package
        entry.name = FromStoredName(stored);
        entry.size = s;
        // With a record at 14, a 10-byte name and 100 bytes of data, the data starts at 14 + 6 +
        // 10 = 30 and the next record at 130.
        entry.dataOffset = pos + 6 + n;
        // The requested entry's own name is left out, or it would count as a duplicate of itself.
        if (earlierNames && i < index) earlierNames->push_back(entry.name);
        pos = entry.dataOffset + s;
    }
    current_ = entry;
    return true;
}

bool clsFilePKZ::HasEntry(std::int32_t Index) {
    Entry entry;
    return WalkTo(Index, entry);
}

// Relies on WalkTo having checked size and offset against the file length, which also bounds the
// allocation.
bool clsFilePKZ::ReadData(const Entry& entry, std::vector<std::uint8_t>& bytes) {
    bytes.assign(static_cast<std::size_t>(entry.size), 0);
    return entry.size == 0 || ReadAt(file_, entry.dataOffset, bytes.data(), bytes.size());
}

void clsFilePKZ::Refuse(const std::string& what) {
    if (refusalLog_) refusalLog_(what);
    else modMain::WriteDiagnosticsLog(what, true);
}

// Refuses empty names, absolute ones, drive letters, a trailing separator and "." or ".." as a
// whole part. Both slash kinds separate parts, so "a\..\b" is refused, while "a..b" passes.
bool clsFilePKZ::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    if (name.back() == '/' || name.back() == '\\') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t sep = name.find_first_of("/\\", start);
        std::string_view part = name.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        if (part == ".." || part == ".") return false;
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return true;
}

// Of several entries with one name the first wins; the later ones are logged and skipped, so they
// cannot replace it on disk.
bool clsFilePKZ::CheckWritable(const Entry& entry, const std::vector<std::string>& earlierNames) {
    if (!IsSafeEntryName(entry.name)) {
        Refuse("工具包文件名无效，已跳过: " + entry.name);
        return false;
    }
    for (const auto& earlier : earlierNames) {
        if (vyx::vb::TextEquals(earlier, entry.name)) {
            Refuse("工具包文件名重复，已跳过: " + entry.name);
            return false;
        }
    }
    return true;
}

// With an empty Destination the bytes are returned. Otherwise they are written to Destination, a
// full file path, and the returned vector is empty even on success, so only ok tells the outcome.
std::vector<std::uint8_t> clsFilePKZ::ExtractFile(std::int32_t Index, const std::string& Destination, bool* ok) {
    if (ok) *ok = false;
    try {
        Entry entry;
        std::vector<std::string> earlier;
        if (!WalkTo(Index, entry, Destination.empty() ? nullptr : &earlier)) return {};
        // An empty entry succeeds without creating a file.
        if (entry.size == 0) {
            if (ok) *ok = true;
            return {};
        }
        std::vector<std::uint8_t> bytes;
        if (!ReadData(entry, bytes)) return {};
        if (Destination.empty()) {
            if (ok) *ok = true;
            return bytes;
        }
        // The stored name is checked even though the file is written under Destination.
        if (!CheckWritable(entry, earlier)) return {};
        bool written = WriteFileBytes(Destination, bytes.data(), bytes.size());
        if (ok) *ok = written;
        return {};
    } catch (...) {
        return {};
    }
}

// Destination is joined directly to the entry name, so it has to end with a slash: "out/" and
// "bin/a.exe" give "out/bin/a.exe".
void clsFilePKZ::ExtractAll(const std::string& Destination) {
    if (!isOpen_) return;
    std::vector<std::string> seen;
    // The loop limit is fixed here because a handler of Extracting can change or reset fileCount_.
    const std::int32_t count = fileCount_;
    for (std::int32_t i = 0; i < count; ++i) {
        try {
            Entry entry;
            // Each entry is read anew: a handler of Extracting may use the object.
            if (!WalkTo(i, entry)) {
                // The data ends before the count the header claims.
                Refuse("工具包已损坏，共 " + std::to_string(count) + " 个文件，只能读到 " + std::to_string(i) + " 个");
                return;
            }
            if (entry.size > 0 && CheckWritable(entry, seen)) {
                std::vector<std::uint8_t> bytes;
                // A failed read or write of one entry does not stop the ones after it.
                if (ReadData(entry, bytes)) WriteFileBytes(Destination + entry.name, bytes.data(), bytes.size());
            }
            // Empty and refused entries are remembered too, so a later entry of the same name is
            // still refused.
            seen.push_back(entry.name);
        } catch (...) {
            return;
        }
        // Progress counts from one and is raised for skipped entries as well.
        Extracting(i + 1, fileCount_);
        if (!isOpen_) return;  // a handler closed the package
    }
}

std::string clsFilePKZ::GetFileInfo(std::int32_t Index) {
    Entry entry;
    return WalkTo(Index, entry) ? entry.name : std::string();
}

// A missing entry and an empty one both give 0; HasEntry tells them apart.
std::int32_t clsFilePKZ::GetFileLength(std::int32_t Index) {
    Entry entry;
    return WalkTo(Index, entry) ? entry.size : 0;
}

// Checks all limits, writes the whole record in one piece and only then changes the count and
// total, so a failed call leaves both as they were.
bool clsFilePKZ::AppendEntry(std::string_view name, const std::vector<std::uint8_t>& bytes) {
    if (!isOpen_ || !file_) return false;
    const std::string stored = ToStoredName(name);
    // The name length is stored in two bytes and the data length in a signed 32-bit field, which
    // sets these limits.
    if (stored.size() > 0xFFFF || bytes.size() > 0x7FFFFFFF) return false;
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (static_cast<std::int64_t>(fileLength_) + size > 0x7FFFFFFF) return false;
    const std::int64_t end = CurrentFileSize();
    // The finished file must stay below 2 GB as well, counting the 6 length bytes and the name.
    if (end < 0 || end + 6 + static_cast<std::int64_t>(stored.size()) + size > 0x7FFFFFFF) return false;
    std::vector<std::uint8_t> record(6 + stored.size() + bytes.size());
    PutLe(record.data(), static_cast<std::uint32_t>(stored.size()), 2);
    std::copy(stored.begin(), stored.end(), record.begin() + 2);
    PutLe(record.data() + 2 + stored.size(), static_cast<std::uint32_t>(size), 4);
    std::copy(bytes.begin(), bytes.end(), record.begin() + 6 + static_cast<std::ptrdiff_t>(stored.size()));
    if (!WriteAt(file_, end, record.data(), record.size()) || std::fflush(file_) != 0) return false;
    current_ = Entry{std::string(name), static_cast<std::int32_t>(size), end + 6 + static_cast<std::int64_t>(stored.size())};
    fileCount_ += 1;
    fileLength_ += static_cast<std::int32_t>(size);
    return true;
}

// A source that stat cannot find is stored as an entry without data; one that exists but cannot be
// read in full gives false.
bool clsFilePKZ::AddFile(const std::string& SrcFile, const std::string& CustomFileName) {
    try {
        if (!isOpen_) return false;
        std::vector<std::uint8_t> bytes;
        struct stat st {};
        if (::stat(SrcFile.c_str(), &st) == 0) {
            if (st.st_size > 0x7FFFFFFF) return false;  // fails before anything is written
            std::FILE* src = std::fopen(SrcFile.c_str(), "rb");
            if (!src) return false;
            bytes.resize(static_cast<std::size_t>(st.st_size));
            bool ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), src) == bytes.size();
            std::fclose(src);
            if (!ok) return false;
        }
        std::string name = CustomFileName;
        // Without a custom name the last part of the path is used: "/tmp/x.exe" is stored as
        // "x.exe".
        if (name.empty()) {
            auto cut = SrcFile.find_last_of("/\\");
            name = cut == std::string::npos ? SrcFile : SrcFile.substr(cut + 1);
        }
        return AppendEntry(name, bytes);
    } catch (...) {
        return false;
    }
}

bool clsFilePKZ::AddByteFile(const std::string& SrcFileName, const std::vector<std::uint8_t>& FileBytes) {
    try {
        return AppendEntry(SrcFileName, FileBytes);
    } catch (...) {
        return false;
    }
}

// Copies the remaining records into a new package and reopens it. An Index that matches no entry
// removes nothing, yet the package is still rewritten.
bool clsFilePKZ::DeleteFile(std::int32_t Index) {
    try {
        if (!isOpen_ || !file_) return false;
        // The entries that stay, and the count and total the new header holds.
        std::vector<Entry> kept;
        std::int32_t newLength = fileLength_;
        for (std::int32_t i = 0; i < fileCount_; ++i) {
            Entry entry;
            // One unreadable entry stops the deletion before any new file is begun.
            if (!WalkTo(i, entry)) return false;
            if (i == Index) newLength -= entry.size;
            else kept.push_back(entry);
        }
        const auto newCount = static_cast<std::int32_t>(kept.size());
        // The new package is written beside the old one and renamed over it in
        // one step: a failure leaves the old package as it was.
        vyx::platform::files::AtomicFileWriter out(filename_);
        // The records follow the header at once, whatever gap the old package had.
        if (!out.Append(HeaderBytes(newCount, kFirstEntryPosition, newLength))) return false;
        for (const Entry& entry : kept) {
            // Steps back from the data over the two length fields and the name: data at 30 with a
            // 10-byte name gives 14. This needs the re-encoded name to be as long as the stored
            // one.
            const std::int64_t recordStart = entry.dataOffset - 6 - static_cast<std::int64_t>(ToStoredName(entry.name).size());
            std::string record(static_cast<std::size_t>(entry.dataOffset + entry.size - recordStart), '\0');
            if (!ReadAt(file_, recordStart, record.data(), record.size()) || !out.Append(record)) return false;
        }
        if (!out.Commit()) return false;
        // The open handle still refers to the replaced file, so it is closed and the header read
        // again from the new one.
        CloseAchive();
        return OpenAchive();
    } catch (...) {
        return false;
    }
}

// The delimiter chooses the result: for "bin/ffmpeg.exe", "." gives "ffmpeg" and "/" gives "bin".
// A path without the delimiter comes back unchanged.
std::string clsFilePKZ::GetFilePath(std::string_view path, std::string_view delimiter) {
    if (delimiter.empty()) return std::string(path);
    if (delimiter == ".") {
        // The file name without folder and extension; a dot in a folder name
        // starts no extension.
        auto slash = path.find_last_of("/\\");
        auto dot = path.rfind('.');
        if (dot == std::string_view::npos) return std::string(path);
        const std::size_t from = slash == std::string_view::npos ? 0 : slash + 1;
        // In "v1.2/readme" the last dot is at 2 and the name starts at 5, so the whole name
        // "readme" is returned.
        if (dot < from) return std::string(path.substr(from));
        return std::string(path.substr(from, dot - from));
    }
    auto last = path.rfind(delimiter);
    if (last == std::string_view::npos) return std::string(path);
    return std::string(path.substr(0, last));
}

bool clsFilePKZ::DirExists(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
