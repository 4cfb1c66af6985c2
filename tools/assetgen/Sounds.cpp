#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

std::vector<uint8_t> wav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    for (char ch : std::string("RIFF")) out.push_back(static_cast<uint8_t>(ch));
    put32(out, 36 + dataBytes);
    for (char ch : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(ch));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char ch : std::string("data")) out.push_back(static_cast<uint8_t>(ch));
    put32(out, dataBytes);
    for (float s : samples) {
        int v = static_cast<int>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    return out;
}

// A plucked tone: fast attack, exponential decay, a touch of the octave.
void addNote(std::vector<float>& buf, size_t start, float freq, float seconds, float gain) {
    size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n && start + i < buf.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.f, t / 0.005f) * std::exp(-t * 5.f / seconds);
        float release = std::min(1.f, (seconds - t) / 0.01f);  // no click at the end
        float v = std::sin(2 * kPi * freq * t) + 0.3f * std::sin(4 * kPi * freq * t);
        buf[start + i] += gain * env * release * v / 1.3f;
    }
}

bool isMusic(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("music") != std::string::npos;
}

}  // namespace

std::string soundFileName(const std::string& name) {
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1)) {
        return name + ".wav";
    }
    return name.substr(0, dot) + ".wav";
}

std::vector<uint8_t> makeSound(const std::string& name) {
    uint32_t h = nameHash(name);
    if (isMusic(name)) {
        // Eight seconds of a quiet arpeggio that loops cleanly (the buffer ends in silence).
        static const int steps[8] = {0, 4, 7, 12, 9, 7, 4, 2};
        float root = 196.f * std::pow(2.f, static_cast<float>(h % 5) / 12.f);
        std::vector<float> buf(static_cast<size_t>(8 * kRate), 0.f);
        for (int i = 0; i < 16; ++i) {
            float f = root * std::pow(2.f, steps[i % 8] / 12.f);
            addNote(buf, static_cast<size_t>(i * 0.5f * kRate), f, 0.48f, 0.22f);
        }
        return wav(buf);
    }
    // Effects: one or two short notes, the pitch taken from the name.
    float freq = 330.f * std::pow(2.f, static_cast<float>(h % 24) / 12.f);
    float len = 0.12f + 0.02f * static_cast<float>((h >> 8) % 5);
    bool twoNotes = ((h >> 12) & 1) != 0;
    size_t total = static_cast<size_t>((twoNotes ? len * 1.6f : len) * kRate) + 1;
    std::vector<float> buf(total, 0.f);
    addNote(buf, 0, freq, len, 0.5f);
    if (twoNotes) addNote(buf, static_cast<size_t>(len * 0.6f * kRate), freq * 1.5f, len, 0.4f);
    return wav(buf);
}

}  // namespace assetgen
