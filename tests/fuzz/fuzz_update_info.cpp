// The update information file as the update server sends it.

#include "shell/update_info.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto info = lanmo::shell::ParseUpdateInfo(bytes)) {
        // Only a web address is ever handed on to be opened.
        const QString scheme = QUrl(info->url).scheme(); // schemes ignore case
        if (!info->url.isEmpty() && scheme != QLatin1String("http") &&
            scheme != QLatin1String("https"))
            __builtin_trap();
    }
    return 0;
}
