/*
 * Turns a hand-written table of texts into a property list in which each key holds one text per
 * language. parseTranslations reads the table into keys, codes and rows, and fills in fallbacks so
 * that later code never meets a gap. makeLocalisation then compares the result with the manifest
 * line and stops at the first mismatch, with the reason in `why`. Only a table that passes is
 * written out, turned from rows per language into arrays per key.
 */
#include "assets/generator/Localisation.h"
#include "assets/generator/Files.h"

#include <sstream>

namespace pw::assets {

namespace {

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// An empty cell is kept, so "a||b" gives three cells and empty text gives one. The caller's count
// check relies on this.
std::vector<std::string> cells(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t bar = s.find('|', start);
        out.push_back(trim(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}


// The whole string must be a number: for "55x" stoi reads two characters of three, so the fallback
// is returned, as it is when stoi throws.
int toInt(const std::string& s, int fallback) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        return used == s.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace

bool parseTranslations(const std::string& text, Translations& out, std::string& why) {
    out = Translations{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first colon splits the line, so a text may itself contain colons.
        size_t colon = t.find(':');
        if (colon == std::string::npos) {
            why = "line " + std::to_string(lineNo) + ": expected 'code: text | text ...'";
            return false;
        }
        std::string head = trim(t.substr(0, colon));
        std::string rest = trim(t.substr(colon + 1));
        if (head == "keys") {
            out.keys = cells(rest);
            continue;
        }
        if (out.keys.empty()) {
            why = "line " + std::to_string(lineNo) + ": the 'keys:' line must come first";
            return false;
        }
        std::vector<std::string> row;
        if (rest == "-") {
            row = out.keys;
        } else {
            row = cells(rest);
            if (row.size() != out.keys.size()) {
                why = "line " + std::to_string(lineNo) + " (" + head + "): " + std::to_string(row.size()) +
                      " texts for " + std::to_string(out.keys.size()) + " keys";
                return false;
            }
            // Fallbacks go in after the count check, so out.keys[k] exists for each cell. With
            // keys "Hospital | Kitchen", the row "- | Kombuis" becomes Hospital, Kombuis.
            for (size_t k = 0; k < row.size(); ++k) {
                if (row[k] == "-" || row[k].empty()) row[k] = out.keys[k];
            }
        }
        out.codes.push_back(head);
        out.rows.push_back(std::move(row));
    }
    if (out.keys.empty()) {
        why = "no 'keys:' line";
        return false;
    }
    return true;
}

bool makeLocalisation(const Entry& entry, const std::string& tableText, std::string& plist, std::string& why) {
    Translations table;
    if (!parseTranslations(tableText, table, why)) return false;
    std::vector<std::string> keys = entry.all("key");
    // Order counts as well as content, since the arrays are written in table order.
    if (keys != table.keys) {
        why = "the table's keys differ from the key= list of the manifest line";
        return false;
    }
    const int entries = toInt(entry.get("entries"), -1);
    const int english = toInt(entry.get("english"), -1);
    if (entries <= 0 || static_cast<int>(table.rows.size()) != entries) {
        why = "the table has " + std::to_string(table.rows.size()) + " languages, the manifest line wants entries=" +
              entry.get("entries");
        return false;
    }
    // The range test must stand before the lookup in rows. The index is zero-based, so english=13
    // means the fourteenth row; a row of "-" passes, being a copy of the keys.
    if (english < 0 || english >= entries || table.rows[english] != table.keys) {
        why = "row english=" + entry.get("english") + " must be the English texts (the keys themselves)";
        return false;
    }
    std::ostringstream x;
    for (size_t k = 0; k < table.keys.size(); ++k) {
        x << "\t<key>" << escapeXml(table.keys[k]) << "</key>\n\t<array>\n";
        for (size_t lang = 0; lang < table.rows.size(); ++lang)
            x << "\t\t<string>" << escapeXml(table.rows[lang][k]) << "</string>\n";
        x << "\t</array>\n";
    }
    plist = plistDocument(x.str());
    return true;
}

}  // namespace pw::assets
