// Cut-scene captions in the bottom band: one to three rows, each centred by
// its length and drawn as it stands in font set 0, at the rows the count of
// separators picks; a caption of more than three rows draws nothing and says
// so in the debug log.
#include "hud/Caption.h"

#include "core/DebugLog.h"
#include "core/Settings.h"
#include "hud/Hud.h"
#include "hud/HudDraw.h"

#include <cstring>

namespace hud {

CaptionRows splitCaption(const char* text)
{
    CaptionRows caption;
    const char* at = text;
    for (int row = 0; row < kCaptionRows; ++row) {
        const char* separator = std::strstr(at, "\\n");
        const size_t toEnd = separator ? static_cast<size_t>(separator - at) : std::strlen(at);
        const size_t length = toEnd < kCaptionRowLength ? toEnd : kCaptionRowLength;
        caption.rows[row].assign(at, length);
        // A row cut before its separator ends the caption there.
        if (!separator || length < toEnd)
            break;
        caption.separators = row + 1;
        at = separator + 2;
    }
    return caption;
}

} // namespace hud

void Hud::drawCaption(const char* caption)
{
    if (!caption)
        return;
    if (g_settings.cutSceneRunning &&
        (std::strcmp(caption, "NONE\n") == 0 || std::strcmp(caption, "NONE \n") == 0))
        return;
    const hud::CaptionRows rows = hud::splitCaption(caption);
    if (rows.separators >= hud::kCaptionRows) {
        g_debugLog << "**ERROR** to many lines in the scene. (" << rows.separators << ")"
                   << std::endl;
        return;
    }
    // The rows' y for one, two and three rows.
    const float divisors[hud::kCaptionRows][hud::kCaptionRows] = {
        {20.0f, 0.0f, 0.0f}, {30.0f, 15.0f, 0.0f}, {80.0f, 17.5f, 10.0f}};
    const float scale = height / 768.0f;
    for (int row = 0; row <= rows.separators; ++row) {
        const std::string& text = rows.rows[row];
        const int half = static_cast<int>(text.size()) / 2;
        const int x = hud::wholeNumber(width / 2.0f - static_cast<float>(half) * (width / 64.0f));
        const int y = hud::wholeNumber(height / divisors[rows.separators][row]);
        drawText(x, y, scale, scale, 0, text.c_str());
    }
}
