/*
 * Installs a hook on construction that appends every message to the list, and removes it on
 * destruction.
 */
#include "support/MessageRecorder.h"

namespace testing {

MessageRecorder::MessageRecorder()
{
    desktop::messages::setTestHook(
        [this](const desktop::messages::Message& message) { m_messages.append(message); });
}

MessageRecorder::~MessageRecorder()
{
    desktop::messages::setTestHook({});
}

} // namespace testing
