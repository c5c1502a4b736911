// SPDX-License-Identifier: Apache-2.0
#pragma once
// A posted notification of the camera link, carried to the window as a Qt
// event so that whichever event loop runs on the window's thread (its own,
// a message box's, the file dialog's) delivers it.
#include <QEvent>

#include "platform/notify.h"

namespace corvane {

class DeviceNotificationEvent : public QEvent {
 public:
  explicit DeviceNotificationEvent(const notify::Message& message)
      : QEvent(EventType()), message_(message) {}

  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  const notify::Message& message() const { return message_; }

 private:
  notify::Message message_;
};

}  // namespace corvane
