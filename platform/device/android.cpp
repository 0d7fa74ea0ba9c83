#include "platform/device/android.h"

#include <mutex>

#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/frame.h"
#include "platform/world/scene_object.h"

namespace platform {
namespace {

struct Message {
  std::string object_name;
  std::string method;
  std::string text;
};

struct AndroidSide {
  std::map<std::string, Android::Constructor> classes;
  std::shared_ptr<AndroidObject> activity;
  std::mutex messages_mutex;
  std::vector<Message> messages;
};

void DeliverMessages() {
  auto& side = Immortal<AndroidSide>();
  std::vector<Message> messages;
  {
    const std::lock_guard lock(side.messages_mutex);
    messages.swap(side.messages);
  }
  for (const Message& message : messages) {
    if (const auto receiver = SceneObject::Find(message.object_name)) {
      receiver->SendMessage(message.method, message.text);
    } else {
      Console::Error("No object " + message.object_name + " for the message " + message.method);
    }
  }
}

const FrameTask kDelivery(FrameStep::AndroidMessages, DeliverMessages);

}  // namespace

AndroidValue AndroidObject::Invoke(const std::string& name,
                                   const AndroidArguments& arguments) const {
  const auto found = methods_.find(name);
  if (found == methods_.end()) throw AndroidError("no Android method " + name);
  try {
    return Method(found->second)(arguments);
  } catch (const std::exception& error) {
    throw AndroidError(error.what());
  }
}

bool Android::IsPresent() { return Device::Current().system == OperatingSystem::Android; }

std::shared_ptr<AndroidObject> Android::NewObject(const std::string& class_name) {
  const auto& classes = Immortal<AndroidSide>().classes;
  const auto found = classes.find(class_name);
  if (found == classes.end()) throw AndroidError("no Android class " + class_name);
  return found->second();
}

std::shared_ptr<AndroidObject> Android::CurrentActivity() {
  return Immortal<AndroidSide>().activity;
}

void Android::DefineClass(const std::string& class_name, Constructor constructor) {
  Immortal<AndroidSide>().classes[class_name] = std::move(constructor);
}

void Android::SetCurrentActivity(std::shared_ptr<AndroidObject> activity) {
  Immortal<AndroidSide>().activity = std::move(activity);
}

void Android::PostMessage(std::string object_name, std::string method, std::string text) {
  auto& side = Immortal<AndroidSide>();
  const std::lock_guard lock(side.messages_mutex);
  side.messages.push_back({std::move(object_name), std::move(method), std::move(text)});
}

}  // namespace platform
