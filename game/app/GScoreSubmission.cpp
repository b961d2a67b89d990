/*
 * Turns a best score and a player name into a tab-separated record, encodes it as decimal digits
 * and hands the finished address to the shell. Submit drives the chain BuildRecord, Address,
 * Encode and updates the caller's last submitted score.
 */
#include "game/app/GScoreSubmission.h"

#include "core/GFiles.h"

const GScoreEncoding GScoreSubmission::kDefaultEncoding = {
    0x5C, 0x3A, {0x17, 0xA4, 0x62, 0xD9, 0x0E, 0x8B, 0x71, 0xC3, 0x2F, 0x96}};

std::string GScoreSubmission::BuildRecord(uint32_t best, const GString& name) const {
    GString clean = name;
    clean.ReplaceAll(GString("\t"), GString(" "));
    // A score above kMaxScore is sent as 0 rather than clamped to the maximum.
    std::string record = std::to_string(best > kMaxScore ? 0u : best);
    record += "\t0\t";
    record += clean.CStr();
    record += '\t';
    record += m_gameCode;
    record += "\texe";
    return record;
}

std::string GScoreSubmission::Encode(const std::string& record) const {
    // Both check bytes wrap modulo 256; the second sums each byte after XOR with the mask.
    uint8_t sum = 0, maskedSum = 0;
    for (unsigned char c : record) {
        sum = uint8_t(sum + c);
        maskedSum = uint8_t(maskedSum + (c ^ m_encoding.mask));
    }
    std::string plain;
    plain.reserve(record.size() + 2);
    plain += char(sum);
    plain += char(maskedSum);
    plain += record;

    std::string digits;
    digits.reserve(plain.size() * 3);
    uint8_t chain = m_encoding.initialChain;
    for (size_t k = 0; k < plain.size(); ++k) {
        const uint8_t p = uint8_t(plain[k]);
        // Each byte is mixed with the previous plain byte, not the previous coded one, and with a
        // key byte that repeats every 10 positions. Every coded byte gives exactly three digits,
        // so 7 becomes "007".
        const uint8_t coded = uint8_t(p ^ chain ^ m_encoding.key[k % 10]);
        chain = p;
        digits += char('0' + coded / 100);
        digits += char('0' + coded / 10 % 10);
        digits += char('0' + coded % 10);
    }
    return digits;
}

std::string GScoreSubmission::Address(const std::string& record) const {
    return m_address + m_gameCode + "&e=" + Encode(record);
}

int GScoreSubmission::Submit(uint32_t best, const GString& name, uint32_t& lastSubmitted) const {
    // An equal score is sent again; only a strictly smaller one is skipped.
    if (lastSubmitted > best) return 0;
    if (!ShellOpen(Address(BuildRecord(best, name)).c_str())) return 0;
    lastSubmitted = best;
    return 1;
}
