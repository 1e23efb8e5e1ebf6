#include "support/MessageRecorder.h"

namespace testing {

MessageRecorder::MessageRecorder()
{
    platform::messages::setTestHook(
        [this](const platform::messages::Message& message) { m_messages.append(message); });
}

MessageRecorder::~MessageRecorder()
{
    platform::messages::setTestHook({});
}

} // namespace testing
