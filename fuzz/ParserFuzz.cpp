// The token reader under every compact record and service reply: a sequence of reads chosen by the
// input over a text taken from the rest of it, in both number formats the game uses.
#include "fuzz/FuzzCommon.h"
#include "game/persistence/Parser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool commaCulture = input.ConsumeBool();
    // The count is an upper limit: a short input yields fewer operations, and the text left for
    // the parser may be empty.
    const std::size_t steps = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    std::string operations = input.ConsumeBytesAsString(steps);
    std::string text = input.ConsumeRemainingBytesAsString();
    // Taken before the text is moved into the parser.
    const std::size_t length = text.size();
    Parser parser(std::move(text), commaCulture ? TextNumberFormat{',', '.'} : Parser::invariantCulture);
    for (const unsigned char operation : operations) {
        // One byte picks both the read and its separator: 60 % 18 = 6 selects GetSentence, and 60
        // / 18 = 3 selects ';'.
        const char breakChar = "\t\n ;,|"[(operation / 18) % 6];
        // The try sits inside the loop, so after a refused read the next operation continues on
        // the same parser in whatever state the failure left it. Only the two parser errors count
        // as answers; another exception escapes and ends the run.
        try {
            switch (operation % 18) {
            case 0: parser.Char(); break;
            case 1: parser.Bool(); break;
            case 2: parser.UInt(); break;
            case 3: parser.Int(); break;
            case 4: parser.Byte(); break;
            case 5: parser.Float(); break;
            case 6: parser.GetSentence(breakChar); break;
            case 7: parser.GetWord(); break;
            case 8: parser.Paragraph(); break;
            case 9: parser.Row(); break;
            case 10: parser.GetTheRestOfLine(); break;
            case 11: parser.GetTheRest(); break;
            case 12: parser.GetSentenceToLast(breakChar); break;
            case 13: parser.Skip(breakChar); break;
            case 14: parser.SkipChar(); break;
            case 15: parser.SkipToEnd('{', '}'); break;
            case 16: parser.IsMatching(breakChar); break;
            case 17: {
                auto items = parser.GetList([](Parser& p) { return p.Int(); });
                // Catches a list that grows without consuming text.
                zarn_fuzz::Check(items.size() <= length, "a list never has more items than its text has bytes");
                break;
            }
            }
        } catch (const Parser::DataEnd&) {
        } catch (const Parser::FormatError&) {
        }
        // Checked after refused reads too.
        zarn_fuzz::Check(parser.Text().size() == length, "reading never changes the text");
    }
    return 0;
}
