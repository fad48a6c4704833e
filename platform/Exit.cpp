/*
 * Ends the process along one path: the at-end work runs first, then either the installed hook,
 * which returns to the caller, or _Exit after the streams are flushed.
 */
#include "platform/Exit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Platform {

namespace {
std::function<void()>& hook()
{
    // Function-local statics are built on first use, so a hook set from another file's static
    // initialisation finds them ready.
    static std::function<void()> h;
    return h;
}
std::function<void()>& atEnd()
{
    static std::function<void()> w;
    return w;
}
void endWith(int status)
{
    if (atEnd())
        atEnd()();
    if (hook()) {
        hook()();
        return;
    }
    // At once: no window unloads, no destructors that could write files.
    std::fflush(nullptr);
    std::_Exit(status);
}

}   // namespace

void endProgram() { endWith(EXIT_FAILURE); }

void endProgramNormally() { endWith(EXIT_SUCCESS); }

void setEndProgramHook(std::function<void()> h) { hook() = std::move(h); }

void setAtEnd(std::function<void()> work) { atEnd() = std::move(work); }

}   // namespace Platform
