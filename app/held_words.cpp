#include "app/held_words.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <mutex>
#include <string_view>

#if QT_CONFIG(glib)
#include <glib.h>
#endif

namespace yuanfen {

namespace {

struct Held {
    std::mutex mutex;  // Qt's threads may speak while the main thread starts
    bool holding = false;
    std::string words;
    const std::string& (*failureLine)() = nullptr;
    QtMessageHandler previous = nullptr;
};
Held held;

void WriteAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

[[noreturn]] void EndWith(std::string_view fatal) {
    const std::lock_guard lock(held.mutex);
    WriteAll(held.failureLine());
    WriteAll(held.words);
    WriteAll(fatal);
    _exit(1);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = (qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit();
    const std::string_view words(text.constData(), static_cast<std::size_t>(text.size()));
    if (type == QtFatalMsg) EndWith(words);
    const std::lock_guard lock(held.mutex);
    if (held.holding) {
        held.words += words;
    } else {
        WriteAll(words);  // a thread of Qt's that spoke as start-up ended
    }
}

#if QT_CONFIG(glib)
GLogWriterOutput OnGLibMessage(GLogLevelFlags level, const GLogField* fields, gsize count,
                               gpointer) {
    {
        const std::lock_guard lock(held.mutex);
        if (!held.holding) return g_log_writer_default(level, fields, count, nullptr);
    }
    const bool fatal = (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR)) != 0;
    const char* domain = nullptr;
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) {
            domain = static_cast<const char*>(fields[i].value);
        }
    }
    // What GLib would leave out (its debug lines, unless asked for) stays out.
    if (!fatal && g_log_writer_default_would_drop(level, domain)) return G_LOG_WRITER_HANDLED;
    gchar* formatted = g_log_writer_format_fields(level, fields, count, FALSE);
    const std::string words = std::string(formatted) + '\n';
    g_free(formatted);
    if (fatal) EndWith(words);
    const std::lock_guard lock(held.mutex);
    held.words += words;
    return G_LOG_WRITER_HANDLED;
}
#endif

}  // namespace

void HoldLibraryWords(const std::string& (*failureLine)()) {
    {
        const std::lock_guard lock(held.mutex);
        held.holding = true;
        held.failureLine = failureLine;
        held.words.clear();
    }
    held.previous = qInstallMessageHandler(&OnQtMessage);
#if QT_CONFIG(glib)
    // GLib takes one writer for the life of the process.
    static const bool installed = [] {
        g_log_set_writer_func(&OnGLibMessage, nullptr, nullptr);
        return true;
    }();
    (void)installed;
#endif
}

void ReleaseLibraryWords() {
    qInstallMessageHandler(held.previous);
    const std::lock_guard lock(held.mutex);
    held.holding = false;
    WriteAll(held.words);
    held.words.clear();
}

void WriteFailure(const std::string& line) {
    WriteAll(line);
    WriteAll(held.words);
}

}  // namespace yuanfen
