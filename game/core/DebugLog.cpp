// DebugLog: an output stream into a regular file that is emptied when
// opened and that says once on the error output when its file cannot be
// written.
#include "core/DebugLog.h"
#include "core/InitOrder.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void DebugLog::FileBuffer::watch(const char* watched)
{
    // The path is kept only for the message.
    path = watched ? watched : "";
    // Each new opening may report its first failure again.
    told = false;
}

void DebugLog::FileBuffer::tell(const std::string& why)
{
    if (told)
        return;
    told = true;
    std::fprintf(stderr,
                 "The Kelvaron: cannot write the debug log \"%s\" (%s); the game goes on "
                 "without it\n",
                 path.c_str(), why.empty() ? "the file cannot be written" : why.c_str());
    std::fflush(stderr);
}

void DebugLog::FileBuffer::tell(int error)
{
    // An error of 0 gives an empty reason, which prints the generic text.
    tell(std::string(error != 0 ? std::strerror(error) : ""));
}

bool DebugLog::FileBuffer::open(const char* opened, std::string& why)
{
    // Any earlier file is flushed and closed first.
    close();
    file = platform::openFile(opened, "w", &why);
    return file != nullptr;
}

bool DebugLog::FileBuffer::close()
{
    if (!file)
        return true;
    // errno is cleared so a stale value is not reported as the cause.
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    // The handle is dropped even when fclose fails, because the stream cannot be used after fclose
    // in either case.
    file = nullptr;
    if (!closed)
        tell(errno);
    return closed;
}

int DebugLog::FileBuffer::sync()
{
    if (!file)
        return 0;
    errno = 0;
    if (std::fflush(file) == 0)
        return 0;
    tell(errno);
    return -1;
}

DebugLog::FileBuffer::int_type DebugLog::FileBuffer::overflow(int_type c)
{
    // An eof argument writes nothing; not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    // Returning eof makes the ostream go bad, so later insertions are dropped.
    if (!file)
        return traits_type::eof();
    errno = 0;
    if (std::fputc(traits_type::to_char_type(c), file) == EOF) {
        tell(errno);
        return traits_type::eof();
    }
    return c;
}

std::streamsize DebugLog::FileBuffer::xsputn(const char_type* s, std::streamsize n)
{
    if (!file || n <= 0)
        return 0;
    errno = 0;
    const std::streamsize written =
        static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<size_t>(n), file));
    // A short count also makes the ostream set badbit.
    if (written < n)
        tell(errno);
    return written;
}

void DebugLog::open(const char* path)
{
    close();
    // This clears a failed state left by an earlier opening so the new file is written.
    out.clear();
    buffer.watch(path);
    std::string why;
    // A null path leaves why empty, so the generic reason is printed; watch runs first so the
    // message names the path.
    if (!path || !buffer.open(path, why)) {
        out.setstate(std::ios::failbit);
        buffer.tell(why);
    }
}

void DebugLog::close()
{
    if (!buffer.close())
        out.setstate(std::ios::failbit);
}

// Closed until the window's creation opens it.
DebugLog g_debugLog KV_INIT_ORDER(DEBUG_LOG);
