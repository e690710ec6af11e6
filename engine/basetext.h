// The base texts: their built-in table, the line reader and the checksum.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileread.h"

namespace quillor {

struct BaseTextInfo {
    const char* FileName;
    int LineCount;
    std::uint16_t Checksum;
};

extern const std::array<BaseTextInfo, 4> BaseTexts;  // index 0 is text 1

// The number of a text of the runs, from 1 as everywhere in the design: the
// table, the readers, the counters and the displays (the shipped texts are 1 to
// 4). The default, 0, is no text (PrevText before the first rotation).
class TextNumber {
public:
    constexpr TextNumber() = default;
    constexpr explicit TextNumber(int number) : number_(number) {}
    constexpr int Number() const { return number_; }
    // Where the text stands in the table, among the readers and in the counters.
    constexpr std::size_t Index() const { return static_cast<std::size_t>(number_ - 1); }
    friend constexpr bool operator==(TextNumber, TextNumber) = default;

private:
    int number_ = 0;
};

inline constexpr std::array<TextNumber, 4> AllTexts = {TextNumber(1), TextNumber(2), TextNumber(3), TextNumber(4)};

inline const BaseTextInfo& BaseTextOf(TextNumber text) { return BaseTexts[text.Index()]; }

// The most bytes a shipped text can hold and still be itself: its lines, each
// at most the reader's longest, with their line ends.
std::uint64_t LongestShippedText(TextNumber text);

// What tells one state of an open file from another: which file, its size and
// when it was last written.
struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// Streams a Windows-1252 text file line by line through a buffer of its own.
// Lines end at CR (an LF right behind it is eaten); a lone LF is part of the
// line; byte 26 ends the data for good.
//
// A line longer than MaxLineLength comes back in pieces of that length, one per
// ReadLine, so that memory stays bounded whatever the file holds. The texts'
// lines are far shorter; a line that long means the texts have been changed, and
// the pieces give the checksum of the whole line, so the verification says so.
class BaseTextReader {
public:
    static constexpr std::size_t DefaultBufferSize = 64 * 1024;
    static constexpr std::size_t MaxLineLength = 65535;  // the longest line the checksum's count allows

    // Small sizes let the tests and the fuzzer reach every block and line edge.
    explicit BaseTextReader(std::size_t bufferSize = DefaultBufferSize, std::size_t maxLineLength = MaxLineLength);
    ~BaseTextReader() { Close(); }
    BaseTextReader(const BaseTextReader&) = delete;
    BaseTextReader& operator=(const BaseTextReader&) = delete;

    // Read-only, with a shared lock: other readers are welcome, a writer that
    // takes the lock is kept out (and one that holds it keeps us out). Only a
    // regular file opens: a FIFO would block the open, and with it the window,
    // and a device can be endless.
    bool Open(const std::string& path);
    // Opens the file open at `fd` (which stays the caller's), at its first line.
    // Each reader reads at a position of its own, so readers of one open file
    // do not move each other; no /proc is needed.
    bool OpenDescriptor(int fd);
    // Opens the very file that `other` has open, even if its name now leads
    // elsewhere, at its first line, with its patience.
    bool OpenSameFile(const BaseTextReader& other);
    // What a read that has not answered yet does meanwhile (see FileRead): a
    // read given up, or unanswered for FileRead::NoAnswerLimit, ends the data.
    void SetPatience(Patience patience) { patience_ = std::move(patience); }
    // The data ended at a read that was given up.
    bool GaveUp() const { return gaveUp_; }
    // Reads bytes held in memory, which outlive the reader, as if they were a
    // file: no descriptor and no buffer of its own. `identity` tells one such
    // text from another in a stamp (0 is a file).
    void OpenMemory(std::string_view bytes, std::uint64_t identity);
    // Lines held in memory, already split: `lines` non-empty ones, line j at
    // stream + start[j] with length[j] characters and the number raw[j] among
    // rawCount lines in all, the others empty. They outlive the reader.
    struct HeldLines {
        const char* stream = nullptr;
        const std::uint32_t* start = nullptr;
        const std::uint32_t* length = nullptr;
        const std::uint32_t* raw = nullptr;
        std::uint32_t lines = 0;
        std::uint32_t rawCount = 0;
    };
    // Reads them as OpenMemory reads the bytes that hold these lines.
    void OpenLines(const HeldLines& lines, std::uint64_t identity);
    // Reads no more than this many bytes from the file's start: the data ends
    // there, and TooLong says so. Kept until the next open.
    void LimitTo(std::uint64_t bytes) { limit_ = bytes; }
    bool TooLong() const { return tooLong_; }
    bool Stamp(FileStamp& stamp) const;
    void ReadLine(std::string& line);
    std::string ReadLine();
    // As ReadLine, without a copy where the bytes are held in memory
    // (OpenMemory): valid until the next read.
    std::string_view ReadLineView();
    bool AtEnd();
    void Rewind();
    void Close();
    bool IsOpen() const { return fd_ >= 0 || identity_ != 0; }
    // Lines handed out since the file was opened or rewound, empty ones included.
    std::uint32_t LineNumber() const { return lineNumber_; }
    // Bytes taken from the file since it was opened, rewinds included (for measuring).
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    bool Fill();  // false when no byte is left in the file
    bool Adopt(int fd);

    int fd_ = -1;
    std::size_t bufferSize_;
    std::size_t maxLineLength_;
    std::vector<char> buffer_;
    const char* data_ = nullptr;  // the buffer, or the bytes in memory
    std::string_view memory_;
    HeldLines held_;  // read instead of memory_ when it has lines
    std::uint32_t nextHeld_ = 0;  // the next non-empty one
    std::uint64_t identity_ = 0;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool exhausted_ = false;
    std::uint32_t lineNumber_ = 0;
    std::uint64_t offset_ = 0;  // where the next block is read
    std::uint64_t limit_ = UINT64_MAX;
    bool tooLong_ = false;
    std::uint64_t bytesRead_ = 0;
    bool gaveUp_ = false;
    Patience patience_;
    FileRead read_;
    std::string line_;  // what ReadLineView returns when it has to copy
};

// Takes each line a reader hands out.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void Line(std::string_view line) = 0;
};

// Rewinds the reader, reads it to its end and returns the checksum of its lines,
// handing each line to sink on the way when there is one.
std::uint16_t TextChecksum(BaseTextReader& reader, LineSink* sink = nullptr);

// The checksum of bytes as if they were the characters of one line.
std::uint16_t ChecksumUpdate(std::uint16_t c, const char* data, std::size_t size);

}  // namespace quillor
