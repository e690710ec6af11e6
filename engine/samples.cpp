/*
 * Runs the engine once per degree, collecting each result or the text too small for it, then
 * formats the collection as one text.
 */
#include "samples.h"

namespace quillor {

Installation SampleAllDegrees(Engine& engine, HeadlessHost& host, std::uint32_t seed,
                              std::vector<DegreeSample>& samples)
{
    samples.clear();
    for (int degree = 0; degree <= MaxDegree; ++degree) {
        DegreeSample sample;
        sample.degree = degree;
        sample.tooSmall = engine.TooSmallFor(degree);
        if (!sample.tooSmall) {
            host.Options().Degree = degree;
            // As a run of its own: seeded when the window is shown, then Start.
            engine.FormShow(seed);
            // A failed start ends the series; the caller keeps the samples of the lower degrees.
            if (const Installation found = engine.StartGeneration(); found != Installation::Intact) return found;
            sample.text = host.Text();
            sample.deadEnd = engine.EndedAtDeadEnd();
        }
        // A degree without a run is added too, its text empty, so after success samples[d] belongs
        // to degree d.
        samples.push_back(std::move(sample));
    }
    return Installation::Intact;
}

std::string AllDegreesText(const Engine& engine, std::uint32_t seed, const std::string& length,
                           const std::vector<DegreeSample>& samples)
{
    // A hex escape takes in every hex digit after it: \xE4 ends here only because n is none.
    std::string s = "Alle Stufen \x96 Startwert " + std::to_string(seed) + ", L\xE4nge " + length + "\n";
    for (const DegreeSample& sample : samples) {
        s += "\n" + text::DegreeName(sample.degree) + "\n";
        if (sample.tooSmall)
            s += "(" + engine.TextName(*sample.tooSmall) + " ist f\xFCr diesen Grad zu klein.)\n";
        else
            s += sample.text + "\n";
    }
    return s;
}

}  // namespace quillor
