// The conversion of own texts on any bytes: taking what stands for itself a run
// at a time gives what taking it one character at a time gives, refusals and
// their places included; the measure taken on the way is the text's; and the
// lines a book takes without a copy, or from the lines' lengths, are the lines
// the reader hands out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basetext.h"
#include "book.h"
#include "check.h"
#include "owntexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    quillor::OwnText fast, plain;
    std::string fastError, plainError;
    quillor::OwnTextRefusal fastWhy, plainWhy;
    const bool ok = quillor::ConvertOwnText("t.txt", raw, fast, fastError, &fastWhy);
    FUZZ_CHECK(ok == quillor::ConvertOwnTextByCharacter("t.txt", raw, plain, plainError, &plainWhy));
    FUZZ_CHECK(fastWhy.What == plainWhy.What && fastWhy.Line == plainWhy.Line && fastWhy.Column == plainWhy.Column &&
               fastWhy.CodePoint == plainWhy.CodePoint);
    if (!ok) {
        FUZZ_CHECK(fastError == plainError);
        return 0;
    }
    FUZZ_CHECK(fast.Bytes == plain.Bytes);
    FUZZ_CHECK(fast.LineLengths == plain.LineLengths);
    for (const quillor::OwnText* t : {&fast, &plain}) {
        const quillor::OwnTextMeasure measure = quillor::MeasureOwnText(*t);
        FUZZ_CHECK(t->Measure.LongestLine == measure.LongestLine && t->Measure.MostWords == measure.MostWords &&
                   t->Measure.Blank == measure.Blank);
    }

    quillor::BaseTextReader copies, views;
    copies.OpenMemory(fast.Bytes, 1);
    views.OpenMemory(fast.Bytes, 2);
    std::vector<std::uint32_t> pieces;
    std::string line;
    while (!copies.AtEnd()) {
        FUZZ_CHECK(!views.AtEnd());
        copies.ReadLine(line);
        FUZZ_CHECK(views.ReadLineView() == line);
        pieces.push_back(static_cast<std::uint32_t>(line.size()));
    }
    FUZZ_CHECK(views.AtEnd() && views.ReadLineView().empty());
    FUZZ_CHECK(pieces == fast.LineLengths);

    // The book of the text from its line lengths, from its bytes alone, and
    // from the raw bytes taken as a text with lengths that need not fit them.
    quillor::Book fromPieces, fromBytes;
    fromPieces.TakeHeldTexts({{fast.Bytes, &fast.LineLengths}, {raw, &fast.LineLengths}});
    fromBytes.TakeHeldTexts({{fast.Bytes, nullptr}, {raw, nullptr}});
    FUZZ_CHECK(fromPieces.SameTexts(fromBytes));
    return 0;
}
