/*
 * Builds the stack text every exception carries unless made with WithoutStack: backtrace collects
 * return addresses, backtrace_symbols turns them into lines, and describeFrame rewrites each line
 * as "#n  name (binary)" with C++ names demangled.
 */
#include "pkg_core/src/exceptions/qv_exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace {

// "binary(mangled+0x12) [0x...]" -> "#n  demangled (binary)"
QString describeFrame(int index, const char* symbol) {
    QString line = QString::fromLocal8Bit(symbol);
    const char* open = strchr(symbol, '(');
    const char* plus = open ? strchr(open, '+') : nullptr;
    QString name;
    // A frame such as "lib.so(+0x1a)" has nothing between "(" and "+", so its name stays empty and
    // prints as <unknown>.
    if (open && plus && plus > open + 1) {
        std::string mangled(open + 1, plus);
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
        // When demangling fails, as for a plain C name like main, the raw text is kept.
        name = status == 0 && demangled ? QString::fromUtf8(demangled.get()) : QString::fromStdString(mangled);
    }
    const QString binary = open ? QString::fromLocal8Bit(symbol, int(open - symbol)) : line;
    return QStringLiteral("#%1  %2 (%3)").arg(index).arg(name.isEmpty() ? QStringLiteral("<unknown>") : name, binary);
}

} // namespace

QString QVException::currentStackTrace(int skipFrames) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    QString out;
    if (!symbols) return out;
    int index = 0;
    // Frame 0 is this function itself, so 1 + skipFrames frames are dropped, and the output is
    // numbered again from #0.
    for (int i = 1 + skipFrames; i < count; ++i) {
        out += describeFrame(index++, symbols.get()[i]);
        out += QLatin1Char('\n');
    }
    return out;
}

QVException::QVException(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString()), m_stackTrace(currentStackTrace(1)) {}

QVException::QVException(QString message, WithoutStack)
    : m_message(std::move(message)), m_what(m_message.toStdString()) {}
