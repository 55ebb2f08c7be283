// Case-insensitive path resolution and file opening over POSIX.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace platform {
namespace {

bool exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::string withSlashes(const std::string& path)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

// The entry of `dir` whose name equals `name` ignoring case; empty when none.
std::string findIgnoringCase(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string resolvePath(const std::string& path)
{
    if (path.empty())
        return {};
    std::string p = withSlashes(path);
    if (exists(p))
        return p;

    std::string resolved;
    size_t pos = 0;
    if (p[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        std::string part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".")
            continue;
        std::string dir = resolved;
        std::string candidate = (dir.empty() || dir.back() == '/') ? dir + part : dir + "/" + part;
        if (part != ".." && !exists(candidate)) {
            std::string match = findIgnoringCase(dir, part);
            if (match.empty())
                return {};
            candidate = (dir.empty() || dir.back() == '/') ? dir + match : dir + "/" + match;
        }
        resolved = candidate;
    }
    return exists(resolved) ? resolved : std::string();
}

std::FILE* openFile(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    bool reading = mode[0] == 'r';
    if (!reading)
        return std::fopen(withSlashes(path).c_str(), mode);
    std::string resolved = resolvePath(path);
    if (resolved.empty())
        return nullptr;
    struct stat st;
    if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    return std::fopen(resolved.c_str(), mode);
}

bool readWholeFile(const char* path, std::vector<unsigned char>& out)
{
    std::FILE* f = openFile(path, "rb");
    if (!f)
        return false;
    out.clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace platform
