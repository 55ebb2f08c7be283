// DebugLog: an output file stream that is emptied when opened.
#include "core/DebugLog.h"
#include "core/InitOrder.h"

void DebugLog::open(const char* path)
{
    if (out.is_open())
        out.close();
    out.clear();
    out.open(path, std::ios::out | std::ios::trunc);
}

void DebugLog::close()
{
    if (out.is_open())
        out.close();
}

// Closed until the window's creation opens it.
DebugLog g_debugLog KV_INIT_ORDER(DEBUG_LOG);
