/*
 * Gathers what Qt and GLib log into one shared buffer while holding is set, and lets it through to
 * their usual output otherwise. HoldLibraryWords starts the holding and ReleaseLibraryWords writes
 * the buffer out and stops it. A fatal message from either library goes to EndWith, which ends the
 * process in both states.
 */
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

// write may take only part of the text, so the loop goes on with the rest; an error or a count of
// zero drops the remainder instead of spinning. It allocates nothing, which WriteFailure needs
// inside a signal handler.
void WriteAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Takes the mutex itself, so callers must not hold it. _exit runs no atexit handlers, so none can
// add a second failure line.
[[noreturn]] void EndWith(std::string_view fatal) {
    const std::lock_guard lock(held.mutex);
    WriteAll(held.holding ? held.failureLine() : kLibraryGaveUpLine);
    WriteAll(held.words);
    WriteAll(fatal);
    _exit(1);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::unique_lock lock(held.mutex);
        if (!held.holding) {
            // Unlocked first, because the previous handler may log again and come back here, and
            // std::mutex is not recursive.
            lock.unlock();
            if (held.previous) held.previous(type, context, message);
            return;
        }
    }
    const QByteArray text = (qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit();
    const std::string_view words(text.constData(), static_cast<std::size_t>(text.size()));
    if (type == QtFatalMsg) EndWith(words);
    const std::lock_guard lock(held.mutex);
    held.words += words;
}

#if QT_CONFIG(glib)
GLogWriterOutput OnGLibMessage(GLogLevelFlags level, const GLogField* fields, gsize count,
                               gpointer) {
    const bool fatal = (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR)) != 0;
    if (!fatal) {
        const std::lock_guard lock(held.mutex);
        if (!held.holding) return g_log_writer_default(level, fields, count, nullptr);
    }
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

const std::string kLibraryGaveUpLine = "yuanfen: a library the window rests on gave up; ending\n";

void HoldLibraryWords(const std::string& (*failureLine)()) {
    {
        const std::lock_guard lock(held.mutex);
        held.holding = true;
        held.failureLine = failureLine;
        held.words.clear();
    }
    // Both stay for the life of the process: GLib takes one writer only.
    static const bool installed = [] {
        held.previous = qInstallMessageHandler(&OnQtMessage);
#if QT_CONFIG(glib)
        g_log_set_writer_func(&OnGLibMessage, nullptr, nullptr);
#endif
        return true;
    }();
    (void)installed;
}

void ReleaseLibraryWords() {
    // The lock is kept while writing, so a message from another thread cannot overtake the held
    // ones.
    const std::lock_guard lock(held.mutex);
    held.holding = false;
    WriteAll(held.words);
    held.words.clear();
}

// Takes no lock: the signal may have interrupted a thread that holds the mutex, and waiting for it
// would hang.
void WriteFailure(const std::string& line) {
    WriteAll(line);
    WriteAll(held.words);
}

}  // namespace yuanfen
