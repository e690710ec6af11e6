// Whether a search that has rewound every text can still end: once each text
// has been read to its end within one search, every later visit starts at a
// text's first line, so the windows it can see from then on are known from the
// texts alone.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "basetext.h"
#include "window.h"

namespace quillor {

class WholePassWindows {
public:
    // True when the context occurs, with a character after it, in a window of
    // whole passes through the texts as they are now. The texts are read afresh
    // through files of their own, so the readers' positions stay as they are.
    // When a text cannot be read again, the answer is true: searching on is what
    // the run did before it could tell.
    bool ContextOccurs(const std::vector<BaseTextReader>& readers, const std::string& context,
                       bool caseSensitive, const RotationReach& reach);

    // True when some text still has a line that is not empty.
    bool AnyLine(const std::vector<BaseTextReader>& readers);
    // How many non-empty lines text i has now; 0 when it cannot be read again.
    std::size_t LineCount(const std::vector<BaseTextReader>& readers, std::size_t i);

    struct Text {
        FileStamp stamp{};
        bool known = false;
        std::vector<std::string> lines;  // the non-empty lines
        bool endsWithEmptyLine = false;  // the last non-empty line is searched alone
    };
    // The texts as they are now, for a search of other units; null when a text
    // cannot be read again.
    const std::vector<Text>* Texts(const std::vector<BaseTextReader>& readers)
    {
        return Refresh(readers) ? &texts_ : nullptr;
    }

private:
    bool Refresh(const std::vector<BaseTextReader>& readers);

    std::vector<Text> texts_;
    std::string window_;
    std::string scratch_;
    std::string foldedContext_;
};

}  // namespace quillor
