// assetgen <manifest.tsv> <outdir> [--icons DIR]
//
// Writes the game's generated asset pack: a PNG for every picture row (at its size in design
// units, one pixel per unit), a short WAV effect for every sound (under the name's stem with
// ".wav"), a particle description for every particle row, and for every font row the free
// rounded font that "fonts.tsv" maps it to. How each asset looks is read from "looks.tsv" beside
// the manifest (or the game's own when a manifest has none beside it); objects come from the
// icon set's SVG files (--icons, else $TILECOVE_ICON_DIR, else the copy ./tile installs). A file
// of the same name in the "art" folder next to the manifest is copied instead of generated, so
// real art can replace any part of the pack.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Manifest.h"

#ifndef TILECOVE_ASSET_SOURCE
#define TILECOVE_ASSET_SOURCE "assets"
#endif
#ifndef TILECOVE_ICON_DIR
#define TILECOVE_ICON_DIR "assets/icons/node_modules/@twemoji/svg"
#endif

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

cairo_status_t appendBytes(void* context, const unsigned char* data, unsigned int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), data, data + size);
    return CAIRO_STATUS_SUCCESS;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The captions each generated picture carries, by picture name.
struct CaptionBook {
    std::mutex mutex;
    std::map<std::string, std::vector<CaptionMark>> byPicture;
};

std::string hexOf(Rgb c) {
    auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// "captions.tsv" (beside "roles.tsv"): one caption a line, where it lies in its picture (pixels
// from the top left), its size, colours and the contrast to the picture under it.
std::string captionTable(const CaptionBook& book) {
    std::string out =
        "# picture\tx0\ty0\tx1\ty1\tsize\tfill\toutline\toutline_px\tground_contrast\t"
        "ground_share\ttext\n";
    char buf[160];
    for (const auto& [name, marks] : book.byPicture) {
        for (const CaptionMark& m : marks) {
            std::snprintf(buf, sizeof buf, "\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t", m.x0, m.y0, m.x1,
                          m.y1, m.size);
            std::string text;
            for (char ch : m.text)
                text += ch == '\n' ? std::string("\\n") : ch == '\t' ? " " : std::string(1, ch);
            out += name + buf + hexOf(m.fill) + "\t" + hexOf(m.outline) + "\t";
            std::snprintf(buf, sizeof buf, "%.2f\t%.2f\t%.2f\t", m.outlinePx, m.groundContrast,
                          m.groundShare);
            out += buf + text + "\n";
        }
    }
    return out;
}

bool makeOne(const Kit& kit, const Job& job, const fs::path& outDir, const fs::path& artDir,
             CaptionBook& captions, std::string& error) {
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
            int w = std::clamp(e.width > 0 ? e.width : kDefaultPictureSize, 1, kMaxPictureSide);
            int h = std::clamp(e.height > 0 ? e.height : kDefaultPictureSize, 1, kMaxPictureSide);
            Surface s(w, h);
            {
                CaptionSink sink(s.surface());
                drawPicture(kit, e.name, s);
                if (!sink.marks().empty()) {
                    std::lock_guard<std::mutex> lock(captions.mutex);
                    captions.byPicture[e.name] = sink.marks();
                }
            }
            s.flush();
            std::vector<uint8_t> png;
            if (cairo_surface_write_to_png_stream(s.surface(), appendBytes, &png) !=
                CAIRO_STATUS_SUCCESS) {
                error = "PNG encoding failed for " + e.name;
                return false;
            }
            return writeFile(target, png.data(), png.size(), error);
        }
        case Kind::Sound: {
            std::vector<uint8_t> w = makeSound(kit.book, e.name);
            return writeFile(target, w.data(), w.size(), error);
        }
        case Kind::Particle: {
            std::string text = particleDescription(e.name);
            return writeFile(target, text.data(), text.size(), error);
        }
        case Kind::Font: {
            std::string file = kit.book.fontFor(e.name);
            if (file.empty()) return true;  // the game's fallback font stands in
            std::string bytes = readText(file);
            if (bytes.empty()) {
                // Not fatal: the game falls back to its system font.
                std::fprintf(stderr,
                             "assetgen: font %s for \"%s\" can't be read (is its "
                             "package installed?); the game's fallback font stands in\n",
                             file.c_str(), e.name.c_str());
                return true;
            }
            return writeFile(target, bytes.data(), bytes.size(), error);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string iconDir;
    if (const char* env = std::getenv("TILECOVE_ICON_DIR")) iconDir = env;
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--icons" && i + 1 < args.size()) {
            iconDir = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: assetgen <manifest.tsv> <outdir> [--icons DIR]\n");
        return 2;
    }
    if (iconDir.empty()) iconDir = TILECOVE_ICON_DIR;
    fs::path manifestPath = args[0];
    fs::path outDir = args[1];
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
    // The look data: beside the manifest, else the game's own.
    fs::path lookDir = manifestPath.parent_path();
    if (!fs::is_regular_file(lookDir / "looks.tsv", ec)) lookDir = TILECOVE_ASSET_SOURCE;
    LookBook book = parseLooks(readText(lookDir / "looks.tsv"), readText(lookDir / "fonts.tsv"));
    if (book.looks.empty())
        std::fprintf(stderr, "assetgen: no look data in %s; every picture is a plain panel\n",
                     lookDir.c_str());
    for (const std::string& p : book.problems) std::fprintf(stderr, "assetgen: %s\n", p.c_str());
    Icons icons(iconDir);
    if (!fs::is_directory(iconDir, ec))
        std::fprintf(stderr,
                     "assetgen: the icon set is not installed at %s (./tile installs it with npm "
                     "ci); objects are drawn as plain stars\n",
                     iconDir.c_str());
    if (fs::is_directory(iconDir, ec)) {
        for (const Look& l : book.looks)
            for (const std::string& code : l.icons)
                if (code[0] != '@' && !icons.available(code))
                    std::fprintf(stderr,
                                 "assetgen: looks line %d: icon %s is not in the icon set (a "
                                 "plain star stands in)\n",
                                 l.line, code.c_str());
    }
    Fonts fonts;
    std::string captionFont = book.fontFor("@captions");
    if (captionFont.empty() || !fonts.load(captionFont))
        std::fprintf(stderr, "assetgen: caption font %s can't be read; captions use sans-serif\n",
                     captionFont.empty() ? "(none mapped)" : captionFont.c_str());
    std::map<std::string, int> sequences;
    for (const Entry& e : manifest.entries) {
        int frame = 0;
        std::string stem = sequenceStem(e.name, &frame);
        if (!stem.empty()) sequences[stem] = std::max(sequences[stem], frame);
    }
    Kit kit{book, icons, fonts, &sequences};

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
        if (e.kind == Kind::Font) ++counts[static_cast<int>(Kind::Font)];
        std::string outName = e.kind == Kind::Sound ? soundFileName(e.name) : e.name;
        if (std::find(taken.begin(), taken.end(), outName) != taken.end()) {
            std::fprintf(stderr,
                         "assetgen: manifest line %d: \"%s\" would overwrite %s (skipped)\n",
                         e.line, e.name.c_str(), outName.c_str());
            continue;
        }
        if (e.kind == Kind::Picture) {
            const Look* look = book.find(e.name);
            if (!look || look->pattern == "*")
                std::fprintf(stderr,
                             "assetgen: \"%s\" has no look of its own in looks.tsv (drawn as a "
                             "plain panel)\n",
                             e.name.c_str());
        }
        taken.push_back(outName);
        if (e.kind != Kind::Font) ++counts[static_cast<int>(e.kind)];
        jobs.push_back({&e, outName});
    }

    CaptionBook captions;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (!makeOne(kit, jobs[i], outDir, artDir, captions, error)) {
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

    {
        // "roles.tsv": the role of every generated picture (a panel, a button, an icon...).
        std::string roles = "# picture\trole\n", error;
        for (const Job& j : jobs) {
            if (j.entry->kind != Kind::Picture) continue;
            const Look* look = book.find(j.entry->name);
            roles += j.entry->name + "\t" + (look ? look->role : std::string("panel")) + "\n";
        }
        if (!writeFile(outDir / "roles.tsv", roles.data(), roles.size(), error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            failed = true;
        }
    }
    {
        std::string table = captionTable(captions), error;
        if (!writeFile(outDir / "captions.tsv", table.data(), table.size(), error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            failed = true;
        }
    }
    std::printf("assetgen: %d pictures, %d sounds, %d particle descriptions, %d fonts into %s\n",
                counts[0], counts[1], counts[3], counts[2], outDir.c_str());
    return failed ? 1 : 0;
}
