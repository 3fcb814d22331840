// The tool package: an uncompressed archive of the outside tools ("PKZ": a
// 14-byte header, then entries of name, size and bytes, no index). Entry
// names are relative paths stored in the ANSI code page with "\" between
// folders; this class hands them out with "/".
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"

class clsFilePKZ {
public:
    clsFilePKZ();
    ~clsFilePKZ();
    clsFilePKZ(const clsFilePKZ&) = delete;
    clsFilePKZ& operator=(const clsFilePKZ&) = delete;

    // Raised by ExtractAll after each entry it reached: 1-based index,
    // FileCount. The walk stops at the end of the data (logged as damage).
    vyx::Event<std::int32_t, std::int32_t> Extracting;

    std::string Signature() const { return std::string(signature_, 3); }
    std::int32_t FileCount() const { return fileCount_; }
    std::uint8_t Version() const { return version_; }
    void SetVersion(std::uint8_t value) { version_ = value; }
    const std::string& Filename() const { return filename_; }
    void SetFilename(std::string value) { filename_ = std::move(value); }
    bool IsOpen() const { return isOpen_; }
    void SetIsOpen(bool value);  // false closes the archive
    std::int32_t FileLength() const { return fileLength_; }

    // Each returns false when it failed at some step (nothing else is told).
    bool OpenAchive();
    bool CreateAchive();
    bool AddFile(const std::string& SrcFile, const std::string& CustomFileName);
    bool AddByteFile(const std::string& SrcFileName, const std::vector<std::uint8_t>& FileBytes);
    bool DeleteFile(std::int32_t Index);
    // Empty Destination: the entry's bytes. Otherwise writes the file and
    // returns an empty array; ok (when given) tells whether that worked.
    std::vector<std::uint8_t> ExtractFile(std::int32_t Index, const std::string& Destination, bool* ok = nullptr);
    void ExtractAll(const std::string& Destination);
    std::string GetFileInfo(std::int32_t Index);
    // False when the data ends before entry Index (a count the package cannot hold).
    bool HasEntry(std::int32_t Index);
    std::int32_t GetFileLength(std::int32_t Index);
    void CloseAchive();
    bool UpDateHeader();

    static std::string GetFilePath(std::string_view path, std::string_view delimiter);
    static bool DirExists(const std::string& folder);

    // A name that may be written below a destination folder: relative, no
    // ".." or "." part, no drive letter, no NUL, not ending in a separator.
    static bool IsSafeEntryName(std::string_view name);

    // Where refusals are told; the default writes the diagnostics log.
    void SetRefusalLog(std::function<void(const std::string&)> log) { refusalLog_ = std::move(log); }

private:
    struct Entry {
        std::string name;  // as handed out ("/" between folders)
        std::int32_t size = 0;
        std::int64_t dataOffset = 0;
    };
    void ResetHeader();
    std::string HeaderBytes(std::int32_t count, std::int16_t firstEntry, std::int32_t length) const;
    bool WriteHeader(std::FILE* file) const;
    std::int64_t CurrentFileSize() const;
    // Walks to entry `index`; false when the archive ends before it.
    bool WalkTo(std::int32_t index, Entry& entry, std::vector<std::string>* earlierNames = nullptr);
    bool ReadData(const Entry& entry, std::vector<std::uint8_t>& bytes);
    bool CheckWritable(const Entry& entry, const std::vector<std::string>& earlierNames);
    bool AppendEntry(std::string_view name, const std::vector<std::uint8_t>& bytes);
    void Refuse(const std::string& what);

    std::string filename_;
    char signature_[3] = {' ', ' ', ' '};
    std::uint8_t version_ = 0;
    std::int32_t fileCount_ = 0;
    std::int16_t firstEntryPosition_ = 0;
    std::int32_t fileLength_ = 0;
    bool isOpen_ = false;
    std::FILE* file_ = nullptr;
    Entry current_;
    std::function<void(const std::string&)> refusalLog_;
};
