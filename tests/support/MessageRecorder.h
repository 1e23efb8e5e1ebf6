#pragma once

#include "platform/Messages.h"

#include <QList>

namespace testing {

// Records every message box instead of showing it, while it lives.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const QList<platform::messages::Message>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QList<platform::messages::Message> m_messages;
};

} // namespace testing
