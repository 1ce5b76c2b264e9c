/*
 * Turns a manifest entry into the command lines that produce its MP3, without running them.
 * soundJob picks a branch by the entry's kind, and each branch checks its values and adds one step
 * that writes a WAV, from espeak-ng or sox. A shared lame step then encodes that WAV into the
 * job's result. Arguments are kept as separate strings, with numbers formatted by num. The one
 * thing written to disk here is the text file a voice is read from.
 */
#include "assets/generator/Sound.h"
#include "assets/generator/Files.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace pw::assets {

namespace {

const char* kRate = "22050";

// Five significant digits, so 261.6256 becomes "261.63" and 440 stays "440".
std::string num(double v) {
    std::ostringstream o;
    o.precision(5);
    o << v;
    return o.str();
}

// The match is exact and case-sensitive, because the name goes into the sox arguments as it
// stands.
bool isWave(const std::string& w) {
    for (const char* k : {"sine", "square", "triangle", "sawtooth", "pluck", "whitenoise", "pinknoise", "brownnoise"})
        if (w == k) return true;
    return false;
}

// The whole string must be used up, so "0.5s" fails. Empty or non-numeric text makes stod throw,
// which also ends as false. `out` may have been overwritten even when the result is false.
bool positiveNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out > 0 && out < 1e6;
    } catch (...) {
        return false;
    }
}

// "C5", "F#4", "Bb3" -> Hz; "R" (a rest) -> 0; -1 when malformed.
double noteFrequency(const std::string& note) {
    if (note == "R") return 0;
    // Indexed by letter from A, while octaves start at C, hence A = 9 and C = 0.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1;
    int semitone = semis[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') { ++semitone; ++i; }
    else if (note[i] == 'b') { --semitone; ++i; }
    // Exactly one octave digit must remain, so "C#" and "C10" are both malformed.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
    int octave = note[i] - '0';
    // C4 gives 5 * 12 + 0 = 60 and A4 gives 69, which is 440 Hz. Cb4 gives 59, the same as B3, so
    // an accidental may cross the octave.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<std::string> encodeStep(const std::string& wav, const std::string& mp3) {
    return {"lame", "--quiet", "-m", "m", "-b", "48", wav, mp3};
}

}  // namespace

std::string spokenText(const std::string& fileName) {
    std::string t = fileName;
    // Goes before the trim, so that a space in front of ".mp3" is removed too.
    if (t.size() >= 4 && t.compare(t.size() - 4, 4, ".mp3") == 0) t.resize(t.size() - 4);
    size_t b = t.find_first_not_of(" \t");
    size_t e = t.find_last_not_of(" \t");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : t) if (c == '_') c = ' ';
    return t;
}

bool soundJob(const Entry& entry, const std::string& target, const std::string& work, Job& job, std::string& why) {
    // Clears whatever the caller's job held. After a false return it is only partly filled and
    // must not be run.
    job = Job{};
    job.label = entry.name;
    job.target = target;
    job.result = work + ".mp3";
    const std::string wav = work + ".wav";

    if (entry.kind == Kind::Voice) {
        std::string text = entry.has("say") ? entry.get("say") : spokenText(entry.name);
        if (text.empty()) {
            why = "nothing to say: give say=\"...\"";
            return false;
        }
        // The text goes through a file, so that nothing in it can read as an option.
        const std::string txt = work + ".txt";
        // The stream closes at the end of this branch, so the file is complete before the job is
        // returned.
        std::ofstream out(txt, std::ios::binary);
        out << text << "\n";
        if (!out) {
            why = "could not write " + txt;
            return false;
        }
        job.steps.push_back({"espeak-ng", "-v", "en", "-s", "150", "-w", wav, "-f", txt});
    } else if (entry.kind == Kind::Effect) {
        // Wave, pitch and length are taken from different parts of the hash: one of five waves,
        // 300 to 1499 Hz, and 0.15 to 0.39 seconds. A given value replaces only its own default,
        // and renaming an effect changes the rest.
        uint64_t h = hash64(entry.name);
        static const char* waves[] = {"sine", "square", "triangle", "sawtooth", "pluck"};
        std::string wave = entry.get("wave", waves[h % 5]);
        std::string freq = entry.get("freq", std::to_string(300 + (h >> 8) % 1200));
        std::string lengthText = entry.get("length", num(0.15 + ((h >> 20) % 25) / 100.0));
        double length = 0;
        if (!isWave(wave)) {
            why = "unknown wave '" + wave + "'";
            return false;
        }
        if (!positiveNumber(lengthText, length) || length > 30) {
            why = "length must be seconds, above 0 and at most 30";
            return false;
        }
        for (char c : freq) {
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.') {
                why = "freq must be F or F1-F2 in Hz";
                return false;
            }
        }
        std::vector<std::string> sox = {"sox", "-R", "-V1", "-n", "-r", kRate, "-c", "1", "-b", "16", wav,
                                        "synth", num(length), wave, freq};
        // A looping effect gets no fades, which would leave a dip at each repeat. Otherwise the
        // fade-out is at most a third of the sound: 0.05 s for a length of 0.15, and 0.08 s from
        // 0.24 up.
        if (entry.get("loop") != "yes") {
            for (const char* a : {"fade", "q", "0.005"}) sox.push_back(a);
            sox.push_back(num(length));
            sox.push_back(num(std::min(0.08, length / 3)));
        }
        sox.push_back("vol");
        sox.push_back("0.7");
        job.steps.push_back(sox);
    } else if (entry.kind == Kind::Music) {
        double beat = 0.25;
        if (entry.has("beat") && (!positiveNumber(entry.get("beat"), beat) || beat > 4)) {
            why = "beat must be seconds, above 0 and at most 4";
            return false;
        }
        std::string wave = entry.get("wave", "pluck");
        if (!isWave(wave)) {
            why = "unknown wave '" + wave + "'";
            return false;
        }
        std::vector<std::string> sox = {"sox", "-R", "-V1", "-n", "-r", kRate, "-c", "1", "-b", "16", wav};
        std::stringstream notes(entry.get("notes"));
        std::string note;
        int count = 0;
        // An empty item, as in "C5,,E5", is a bad note, and so is one with a space before it.
        while (std::getline(notes, note, ',')) {
            double f = noteFrequency(note);
            if (f < 0) {
                why = "bad note '" + note + "' (C4, F#5, Bb3 or R)";
                return false;
            }
            // The colon starts a new sox effects chain, so the notes follow one another in the
            // same WAV.
            if (count++ > 0) sox.push_back(":");
            // A rest is a 440 Hz tone at volume 0, which keeps its full beat of silence in the
            // tune.
            for (std::string a : {std::string("synth"), num(beat), wave, num(f > 0 ? f : 440)}) sox.push_back(a);
            for (std::string a : {std::string("fade"), std::string("q"), std::string("0.005"), num(beat), num(beat * 0.3)})
                sox.push_back(a);
            sox.push_back("vol");
            sox.push_back(f > 0 ? "0.6" : "0");
        }
        if (count == 0) {
            why = "notes=... is required";
            return false;
        }
        job.steps.push_back(sox);
    } else {
        why = "not a sound";
        return false;
    }
    // Must stay last, since it reads the WAV the branch above makes.
    job.steps.push_back(encodeStep(wav, job.result));
    return true;
}

}  // namespace pw::assets
