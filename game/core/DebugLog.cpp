// DebugLog: an output file stream that is emptied when opened and that says
// once on the error output when its file cannot be written.
#include "core/DebugLog.h"
#include "core/InitOrder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void DebugLog::FileBuffer::watch(const char* file)
{
    path = file ? file : "";
    told = false;
}

void DebugLog::FileBuffer::tell(int error)
{
    if (told)
        return;
    told = true;
    std::fprintf(stderr,
                 "The Kelvaron: cannot write the debug log \"%s\" (%s); the game goes on "
                 "without it\n",
                 path.c_str(), error != 0 ? std::strerror(error) : "the file cannot be written");
    std::fflush(stderr);
}

int DebugLog::FileBuffer::sync()
{
    errno = 0;
    const int result = std::filebuf::sync();
    if (result != 0 && is_open())
        tell(errno);
    return result;
}

DebugLog::FileBuffer::int_type DebugLog::FileBuffer::overflow(int_type c)
{
    errno = 0;
    const int_type result = std::filebuf::overflow(c);
    if (traits_type::eq_int_type(result, traits_type::eof()) && is_open())
        tell(errno);
    return result;
}

std::streamsize DebugLog::FileBuffer::xsputn(const char_type* s, std::streamsize n)
{
    errno = 0;
    const std::streamsize written = std::filebuf::xsputn(s, n);
    if (written < n && is_open())
        tell(errno);
    return written;
}

void DebugLog::open(const char* path)
{
    close();
    out.clear();
    buffer.watch(path);
    errno = 0;
    if (!path || !buffer.open(path, std::ios::out | std::ios::trunc)) {
        out.setstate(std::ios::failbit);
        buffer.tell(errno);
    }
}

void DebugLog::close()
{
    if (buffer.is_open() && !buffer.close())
        out.setstate(std::ios::failbit);
}

// Closed until the window's creation opens it.
DebugLog g_debugLog KV_INIT_ORDER(DEBUG_LOG);
