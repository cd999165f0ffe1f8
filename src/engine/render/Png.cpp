#include "engine/render/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files/RegularFile.h"

namespace lapline::png {

namespace {

// libpng reports errors by longjmp; the message is kept for the caller.
struct ErrorSink {
    char message[256] = {};
};

void onError(png_structp png, png_const_charp message) {
    if (auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png)))
        std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// libpng's output goes to the replacement; a failed write stops the encoder, and the
// replacement keeps the reason.
void writeToFile(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<FileReplacement*>(png_get_io_ptr(png));
    if (!file->write(std::string_view(reinterpret_cast<const char*>(data), length)))
        png_error(png, "the file could not be written");
}

void flushNothing(png_structp) {}

}  // namespace

struct Writer::Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorSink errors;
};

Writer::~Writer() {
    abandon();
}

bool Writer::fail(const std::string& why) {
    error_ = file_ && !file_->ok() ? file_->error() : why;
    abandon();
    return false;
}

void Writer::abandon() {
    if (png_) {
        png_destroy_write_struct(&png_->png, &png_->info);
        delete png_;
        png_ = nullptr;
    }
    file_.reset();
}

bool Writer::open(const std::filesystem::path& file, int width, int height) {
    abandon();
    error_.clear();
    if (width <= 0 || height <= 0 || width > 0x7fffffff / 4)
        return fail("an image of " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels cannot be written");
    width_ = width;
    height_ = height;
    rowsWritten_ = 0;
    file_ = std::make_unique<FileReplacement>(file);
    if (!file_->ok())
        return fail(file_->error());
    png_ = new Png();
    png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_->errors, onError, onWarning);
    png_->info = png_->png ? png_create_info_struct(png_->png) : nullptr;
    if (!png_->info)
        return fail("out of memory for the PNG encoder");
    if (setjmp(png_jmpbuf(png_->png)))
        return fail(std::string("PNG encoder: ") + png_->errors.message);
    png_set_write_fn(png_->png, file_.get(), writeToFile, flushNothing);
    // Pictures of flat colours and smooth skies: the row-above filter and fast deflate
    // compress them well at a fraction of the default effort.
    png_set_filter(png_->png, 0, PNG_FILTER_UP);
    png_set_compression_level(png_->png, 2);
    png_set_IHDR(png_->png, png_->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_->png, png_->info);
    return true;
}

bool Writer::writeRows(const std::uint8_t* rows, int count, std::ptrdiff_t stride) {
    if (!png_)
        return false;
    if (count < 0 || rowsWritten_ + count > height_)
        return fail("more rows than the image has");
    if (setjmp(png_jmpbuf(png_->png)))
        return fail(std::string("PNG encoder: ") + png_->errors.message);
    for (int r = 0; r < count; ++r)
        png_write_row(png_->png, const_cast<png_bytep>(rows + r * stride));
    rowsWritten_ += count;
    return true;
}

bool Writer::finish() {
    if (!png_)
        return false;
    if (rowsWritten_ != height_)
        return fail("the image ended after " + std::to_string(rowsWritten_) + " of " +
                    std::to_string(height_) + " rows");
    if (setjmp(png_jmpbuf(png_->png)))
        return fail(std::string("PNG encoder: ") + png_->errors.message);
    png_write_end(png_->png, png_->info);
    png_destroy_write_struct(&png_->png, &png_->info);
    delete png_;
    png_ = nullptr;
    const bool done = file_->commit();
    if (!done)
        return fail(file_->error());
    file_.reset();
    return true;
}

bool save(const Texture& image, const std::filesystem::path& file, std::string* error) {
    Writer writer;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.width) * 4;
    const bool ok = writer.open(file, image.width, image.height) &&
                    writer.writeRows(image.pixels.data() + (image.height - 1) * stride,
                                     image.height, -stride) &&
                    writer.finish();
    if (!ok && error)
        *error = writer.error();
    return ok;
}

namespace {

// Far above any picture the game draws from its content.
constexpr std::uintmax_t kMaxPngFileBytes = 64u << 20;

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorSink errors;
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Plain locals only between setjmp and the calls that may jump back to it.
bool decode(Reader& r, std::FILE* f, int maxSide, Texture& out, std::string& why) {
    std::vector<png_bytep>* rowPointers = new std::vector<png_bytep>();
    if (setjmp(png_jmpbuf(r.png))) {
        why = r.errors.message;
        delete rowPointers;
        return false;
    }
    png_init_io(r.png, f);
    png_set_user_limits(r.png, static_cast<png_uint_32>(maxSide),
                        static_cast<png_uint_32>(maxSide));
    png_read_info(r.png, r.info);
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const int w = static_cast<int>(png_get_image_width(r.png, r.info));
    const int h = static_cast<int>(png_get_image_height(r.png, r.info));
    out = Texture(w, h);
    rowPointers->resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)  // the file's top row is the texture's last
        (*rowPointers)[static_cast<size_t>(y)] =
            out.pixels.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    png_read_image(r.png, rowPointers->data());
    png_read_end(r.png, nullptr);
    delete rowPointers;
    return true;
}

}  // namespace

std::optional<Texture> load(const std::filesystem::path& file, std::string* error, int maxSide) {
    auto fail = [&](const std::string& why) -> std::optional<Texture> {
        if (error)
            *error = file.string() + ": " + why;
        return std::nullopt;
    };
    // Read whole first, without blocking on what is not a regular file.
    std::string readError;
    const auto bytes = readRegularFile(file, kMaxPngFileBytes, readError);
    if (!bytes)
        return fail(readError);
    if (bytes->size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes->data()), 0, 8) != 0)
        return fail("not a PNG file");
    std::FILE* f = fmemopen(const_cast<char*>(bytes->data()), bytes->size(), "rb");
    if (!f)
        return fail(std::strerror(errno));
    Reader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.errors, onError, onWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) {
        std::fclose(f);
        return fail("out of memory for the PNG decoder");
    }
    Texture image;
    std::string why;
    const bool ok = decode(r, f, maxSide, image, why);
    std::fclose(f);
    if (!ok)
        return fail(why);
    image.name = file.stem().string();
    return image;
}

std::shared_ptr<const Sprite> loadSprite(const std::filesystem::path& file, std::string* error,
                                         int maxSide) {
    auto image = load(file, error, maxSide);
    if (!image)
        return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, static_cast<float>(image->width), static_cast<float>(image->height)};
    sprite->name = image->name;
    sprite->texture = std::make_shared<const Texture>(std::move(*image));
    return sprite;
}

}  // namespace lapline::png
