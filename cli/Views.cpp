/*
 * Turns the engine's origins and the entropy figures into tab-separated rows, one Write per row,
 * passed through the same TextOutput as a text. Failed writes therefore surface as OutputFailed
 * from either function.
 */
#include "Views.h"

#include <cstdio>

namespace quillor {

namespace {

// A cell keeps its row and its column: the few bytes that would break either are escaped.
std::string Cell(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // The backslash is escaped as well, so a real tab (\t) stays distinct from a backslash
        // followed by a t (\\t).
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Number(const char* format, double value)
{
    char buffer[32];
    // snprintf cuts the result at 31 characters rather than run past the buffer.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

void WriteOriginRows(const Engine& engine, TextOutput& out)
{
    const std::vector<Origin>& origins = engine.Origins();
    std::string row;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const Origin& o = origins[i];
        row = std::to_string(i) + '\t' + Cell(std::string(1, o.shown)) + '\t';
        // The number of columns depends on the way: 4 for a character drawn by chance, 6 for one
        // found in a text, 8 when a next text is recorded as well.
        if (o.way == Origin::Way::Uniform || o.way == Origin::Way::Frequency) {
            row += o.way == Origin::Way::Uniform ? "uniform" : "frequency";
            row += '\t' + Number("%.6g", o.chance);
        } else {
            row += Cell(FileName(engine.TextName(o.text))) + '\t' + std::to_string(o.line) + '\t' +
                   std::to_string(o.column) + '\t' + std::to_string(o.linesRead);
            // Number 0 means no text and has no entry in the table, so the two columns are left
            // out.
            if (o.nextText.Number() != 0)
                row += '\t' + Cell(FileName(engine.TextName(o.nextText))) + '\t' + std::to_string(o.nextLine);
        }
        out.Write(row + '\n');
    }
}

void WriteEntropyRows(const std::vector<EntropyRow>& rows, TextOutput& out)
{
    for (const EntropyRow& row : rows)
        out.Write(std::to_string(row.n) + '\t' + Number("%.3f", row.bits) + '\t' + std::to_string(row.contexts) +
                  '\t' + std::to_string(row.once) + '\n');
}

}  // namespace quillor
