// make_tune SCORE.txt OUT.mid
// Arranges the written score and writes it as a Standard MIDI File.
// Exit status 0 on success, 1 on an unreadable or malformed score or an
// unwritable output (the message names the score line at fault).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "assets/tune/arranger.h"
#include "assets/tune/score.h"
#include "assets/tune/smf.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_tune SCORE.txt OUT.mid\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_tune: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tune::Score score;
    std::string error;
    if (!tune::ParseScore(text, score, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes =
        tune::EncodeMidi(tune::Arrange(score), score, "Sonata in A major, Allegro");
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "make_tune: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
