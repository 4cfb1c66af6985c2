// assetgen <manifest.tsv> <outdir>
//
// Writes the game's generated asset pack: a PNG for every picture row (at its size in design
// units, one pixel per unit), a short WAV tone for every sound (under the name's stem with
// ".wav"), and a particle description for every particle row. Font rows are not generated: the
// game falls back to a system font. A file of the same name in the "art" folder next to the
// manifest is copied instead of generated, so real art can replace any part of the pack.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Manifest.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Job {
    const Entry* entry;
    std::string outName;  // file name inside the pack
};

bool writeFile(const fs::path& path, const void* data, size_t size, std::string& error) {
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(getpid());  // two builds may write the pack at once
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "can't write " + tmp.string();
            return false;
        }
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            error = "write failed: " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "can't rename " + tmp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool makeOne(const Job& job, const fs::path& outDir, const fs::path& artDir, std::string& error) {
    const Entry& e = *job.entry;
    fs::path target = outDir / job.outName;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Real art wins over generated art.
    fs::path art = artDir / e.name;
    if (!artDir.empty() && fs::is_regular_file(art, ec)) {
        fs::path copyTarget = outDir / e.name;
        fs::copy_file(art, copyTarget, fs::copy_options::overwrite_existing, ec);
        if (ec) error = "can't copy " + art.string() + ": " + ec.message();
        return !ec;
    }
    switch (e.kind) {
        case Kind::Picture: {
            Canvas c = drawPicture(e.name, e.width, e.height);
            std::vector<uint8_t> px = c.rgba8();
            std::vector<uint8_t> png;
            png.reserve(px.size() / 4);
            if (!stbi_write_png_to_func(appendBytes, &png, c.width(), c.height(), 4, px.data(),
                                        c.width() * 4)) {
                error = "PNG encoding failed for " + e.name;
                return false;
            }
            return writeFile(target, png.data(), png.size(), error);
        }
        case Kind::Sound: {
            std::vector<uint8_t> w = makeSound(e.name);
            return writeFile(target, w.data(), w.size(), error);
        }
        case Kind::Particle: {
            std::string text = particleDescription(e.name);
            return writeFile(target, text.data(), text.size(), error);
        }
        case Kind::Font:
            return true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen <manifest.tsv> <outdir>\n");
        return 2;
    }
    fs::path manifestPath = argv[1];
    fs::path outDir = argv[2];
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: can't read the manifest %s\n", manifestPath.c_str());
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Manifest manifest = parseManifest(ss.str());
    for (const std::string& p : manifest.problems)
        std::fprintf(stderr, "assetgen: %s\n", p.c_str());

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: can't create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    fs::path artDir = manifestPath.parent_path() / "art";
    if (!fs::is_directory(artDir, ec)) artDir.clear();

    // One job per output file; two rows that would write the same file keep the first.
    std::vector<Job> jobs;
    std::vector<std::string> taken;
    int counts[4] = {0, 0, 0, 0};
    for (const Entry& e : manifest.entries) {
        if (e.kind == Kind::Font) {
            ++counts[static_cast<int>(Kind::Font)];
            if (artDir.empty() || !fs::is_regular_file(artDir / e.name, ec)) continue;
        }
        std::string outName = e.kind == Kind::Sound ? soundFileName(e.name) : e.name;
        if (std::find(taken.begin(), taken.end(), outName) != taken.end()) {
            std::fprintf(stderr,
                         "assetgen: manifest line %d: \"%s\" would overwrite %s (skipped)\n",
                         e.line, e.name.c_str(), outName.c_str());
            continue;
        }
        taken.push_back(outName);
        if (e.kind != Kind::Font) ++counts[static_cast<int>(e.kind)];
        jobs.push_back({&e, outName});
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (!makeOne(jobs[i], outDir, artDir, error)) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "assetgen: %s\n", error.c_str());
                failed = true;
            }
        }
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();

    std::printf(
        "assetgen: %d pictures, %d sounds, %d particle descriptions into %s (%d fonts left "
        "to the system fallback)\n",
        counts[0], counts[1], counts[3], outDir.c_str(), counts[2]);
    return failed ? 1 : 0;
}
