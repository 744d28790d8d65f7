/*
 * Writes a document as a vector PDF through cairo. WritePdf opens a temporary file beside the
 * target and gives its descriptor to WriteChunk in a Sink; DrawPage turns each page's items into
 * cairo paths and, by way of Runs, into texts split by font. Errors gather in cairo's status and
 * in the Sink and are judged once the surface is finished. The closing order matters: finish,
 * sync, close, then rename over the target.
 */
#include "report/pdf_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/utf8.h"
#include "platform/version.h"

namespace numerate::report {

bool CanWritePdf() {
    return true;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fonts of a document: the language's own first, then the others as fallbacks for the
// characters it lacks (a name in another script). Faces stay open while cairo draws.
class Fonts {
public:
    // A font that does not resolve or open is skipped. If FreeType itself fails the list stays
    // empty, and DrawText draws nothing.
    explicit Fonts(i18n::FontRole primary) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        for (i18n::FontRole role : i18n::FontRolesFrom(primary)) {
            const i18n::FontFile file = i18n::ResolveFont(role);
            if (file.path.empty()) continue;
            FT_Face face = nullptr;
            if (FT_New_Face(library_, file.path.c_str(), file.faceIndex, &face) != 0) continue;
            // cairo does not take over the FT_Face, so the two are kept as a pair and released
            // separately.
            cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
            faces_.push_back({face, cf});
        }
    }
    ~Fonts() {
        for (auto& f : faces_) {
            // The cairo face refers to the FreeType face, so it is dropped first; the library goes
            // after all faces.
            cairo_font_face_destroy(f.cairo);
            FT_Done_Face(f.ft);
        }
        if (library_) FT_Done_FreeType(library_);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool empty() const { return faces_.empty(); }
    // The first face with the character, or the first face.
    size_t FaceFor(uint32_t c) const {
        for (size_t i = 0; i < faces_.size(); ++i)
            if (FT_Get_Char_Index(faces_[i].ft, c) != 0) return i;
        // Index 0 is usable only while empty() is false, which DrawText checks before it asks.
        return 0;
    }
    cairo_font_face_t* face(size_t i) const { return faces_[i].cairo; }

private:
    struct Face {
        FT_Face ft;
        cairo_font_face_t* cairo;
    };
    FT_Library library_ = nullptr;
    std::vector<Face> faces_;
};

void SetColor(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Adds a closed path for the caller to fill or stroke. cairo_arc draws a straight line from the
// current point to its start, which makes the sides between the four corners; the new sub-path
// keeps such a line from leading to the first corner. The radius is held to half the shorter side.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Consecutive characters drawn with the same face, as valid UTF-8.
struct Run {
    size_t face;
    std::string text;
};

// Splits the text wherever the face changes, since cairo draws a string with one font face at a
// time. Three characters found in face 0 followed by two found only in face 1 give two runs.
std::vector<Run> Runs(const Fonts& fonts, const std::string& text) {
    std::vector<Run> runs;
    size_t i = 0;
    while (i < text.size()) {
        // Bytes that are no UTF-8 would stop cairo's drawing: they become U+FFFD.
        const platform::Utf8Sequence seq = platform::DecodeUtf8(text, i);
        const char32_t c = seq.valid ? seq.code : U'\uFFFD';
        const size_t face = fonts.FaceFor(static_cast<uint32_t>(c));
        if (runs.empty() || runs.back().face != face) runs.push_back({face, ""});
        if (seq.valid)
            runs.back().text.append(text, i, seq.length);
        else
            platform::AppendUtf8(runs.back().text, c);
        i += seq.length;
    }
    return runs;
}

void DrawText(cairo_t* cr, const Fonts& fonts, const Text& t) {
    if (fonts.empty() || t.text.empty()) return;
    const std::vector<Run> runs = Runs(fonts, t.text);
    // Sums the runs' advances at a size, not their inked widths, so spaces count. It leaves its
    // face and size set in cr, which is why the drawing loop sets them again.
    auto measure = [&](double size) {
        double w = 0;
        for (const Run& r : runs) {
            cairo_set_font_face(cr, fonts.face(r.face));
            cairo_set_font_size(cr, size);
            cairo_text_extents_t e;
            cairo_text_extents(cr, r.text.c_str(), &e);
            w += e.x_advance;
        }
        return w;
    };
    double size = t.size;
    double width = measure(size);
    // Size 10 with a width of 250 and a limit of 200 becomes size 8.
    if (t.maxWidth > 0 && width > t.maxWidth) {
        size *= t.maxWidth / width;
        width = measure(size);
    }
    // From here x is the left end of the text, whatever the alignment.
    double x = t.x;
    if (t.align == Align::Centre) x -= width / 2;
    if (t.align == Align::Right) x -= width;
    SetColor(cr, t.color);
    for (const Run& r : runs) {
        cairo_set_font_face(cr, fonts.face(r.face));
        cairo_set_font_size(cr, size);
        cairo_move_to(cr, x, t.y);
        cairo_show_text(cr, r.text.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, r.text.c_str(), &e);
        // Moves on by the same advance that measure summed, so the runs join up and end at the
        // aligned width.
        x += e.x_advance;
    }
}

// The caller must clear the path first: the arrow and the check begin with a move, which would add
// to a path left over.
void DrawMark(cairo_t* cr, const Mark& m) {
    const double s = m.size, x = m.x, y = m.y;
    SetColor(cr, m.color);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(0.5, s * 0.14));
    switch (m.state) {
        case history::FactState::New:
            return;
        case history::FactState::Learning:  // a ring with its left half filled
            cairo_new_path(cr);
            cairo_arc(cr, x, y, s * 0.42, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, x, y - s * 0.42);
            // With y down, -pi/2 is the top and pi/2 the bottom; the negative direction goes from
            // one to the other by the left side.
            cairo_arc_negative(cr, x, y, s * 0.42, -kPi / 2, kPi / 2);
            cairo_close_path(cr);
            cairo_fill(cr);
            return;
        case history::FactState::Slipping:  // a down arrow
            cairo_move_to(cr, x, y - s * 0.45);
            cairo_line_to(cr, x, y + s * 0.40);
            cairo_move_to(cr, x - s * 0.32, y + s * 0.08);
            cairo_line_to(cr, x, y + s * 0.42);
            cairo_line_to(cr, x + s * 0.32, y + s * 0.08);
            cairo_stroke(cr);
            return;
        case history::FactState::Fluent:  // a check
            cairo_move_to(cr, x - s * 0.40, y + s * 0.02);
            cairo_line_to(cr, x - s * 0.12, y + s * 0.32);
            cairo_line_to(cr, x + s * 0.42, y - s * 0.32);
            cairo_stroke(cr);
            return;
    }
}

// Items are painted in list order. Colour and line width carry over from item to item in cr, so
// each branch sets what it uses.
void DrawPage(cairo_t* cr, const Fonts& fonts, const Page& page) {
    for (const Item& item : page.items) {
        if (const Box* b = std::get_if<Box>(&item)) {
            if (b->filled) {
                RoundedRect(cr, b->x, b->y, b->w, b->h, b->radius);
                SetColor(cr, b->fill);
                cairo_fill(cr);
            }
            if (b->outline > 0) {
                const double o = b->outline;
                // cairo centres a stroke on its path. Moving the path in by half the width keeps
                // the outline inside the box: 2 points on a box from 0 to 100 run along 1 and 99
                // and cover 0..2 and 98..100. The radius shrinks by the same half, so the outer
                // corner keeps b->radius.
                RoundedRect(cr, b->x + o / 2, b->y + o / 2, b->w - o, b->h - o,
                            std::max(0.0, b->radius - o / 2));
                SetColor(cr, b->stroke);
                cairo_set_line_width(cr, o);
                cairo_stroke(cr);
            }
        } else if (const Text* t = std::get_if<Text>(&item)) {
            DrawText(cr, fonts, *t);
        } else if (const Line* l = std::get_if<Line>(&item)) {
            if (l->points.size() < 2) continue;
            cairo_new_path(cr);
            cairo_move_to(cr, l->points[0].first, l->points[0].second);
            for (size_t i = 1; i < l->points.size(); ++i)
                cairo_line_to(cr, l->points[i].first, l->points[i].second);
            SetColor(cr, l->color);
            cairo_set_line_width(cr, l->width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        } else if (const Disc* d = std::get_if<Disc>(&item)) {
            // A text leaves a current point behind, and cairo_arc would draw a line from it to the
            // circle.
            cairo_new_path(cr);
            cairo_arc(cr, d->x, d->y, d->radius, 0, 2 * kPi);
            SetColor(cr, d->color);
            cairo_fill(cr);
        } else if (const Mark* m = std::get_if<Mark>(&item)) {
            cairo_new_path(cr);
            DrawMark(cr, *m);
        }
    }
}

// Shared by WritePdf, which opens and closes fd, and WriteChunk. `error` keeps the errno, as cairo
// passes on only a general write error.
struct Sink {
    int fd = -1;
    int error = 0;
};

// cairo's output callback. write may take fewer bytes than asked for, so it goes on until the
// chunk is done.
cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
    Sink* sink = static_cast<Sink*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(sink->fd, data, length);
        if (n < 0) {
            // A signal came before anything was written: the same bytes are tried again.
            if (errno == EINTR) continue;
            sink->error = errno;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WritePdf(const Document& doc, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = "cannot write " + path + ": " + why;
        return false;
    };
    struct stat st {};
    // A failing stat is let through, as the path may simply be new; other troubles show when the
    // temporary file is made.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail("it is not a regular file");
    // In the target's own folder, so that the rename stays within one file system.
    std::string temporary = path + ".tmp-XXXXXX";
    Sink sink;
    // mkstemp writes the real name over the X's, so `temporary` names the file from here on. It
    // creates the file for its owner only, hence the fchmod below.
    sink.fd = ::mkstemp(temporary.data());
    if (sink.fd < 0) return fail(std::strerror(errno));
    // A replaced file keeps its permission bits; a new one gets what the umask leaves.
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(sink.fd, st.st_mode & 07777);
    } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(sink.fd, 0666 & ~mask);
    }
    // Declared before the surface and alive until the return, because cairo may need the faces
    // until the surface is finished and the fonts are embedded.
    Fonts fonts(doc.font);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(WriteChunk, &sink, doc.width, doc.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, doc.title.c_str());
    const std::string creator = "Numerate " + std::string(platform::ProjectVersion());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
    cairo_t* cr = cairo_create(surface);
    for (const Page& page : doc.pages) {
        DrawPage(cr, fonts, page);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing sends the rest of the PDF through WriteChunk, so the descriptor must still be
    // open, and only the status read after it covers the whole file.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    bool ok = status == CAIRO_STATUS_SUCCESS && sink.error == 0;
    // The errno text comes first, since it names the cause, such as a full disk.
    std::string why = sink.error ? std::strerror(sink.error)
                      : ok       ? ""
                                 : cairo_status_to_string(status);
    // Synced before the rename, so that after a crash the target's name does not stand for data
    // that never reached the disk.
    if (ok && ::fsync(sink.fd) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    // The file is closed even after an error, but a failing close is reported only when no earlier
    // reason exists.
    if (::close(sink.fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace numerate::report
