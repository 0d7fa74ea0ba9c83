#include "platform/world/type_registry.h"

#include <deque>
#include <typeindex>
#include <unordered_map>

#include "platform/base/immortal.h"

namespace platform {
namespace {

struct Registry {
  std::deque<Type> types;
  std::unordered_map<std::string, const Type*> by_name;
  std::unordered_map<std::type_index, const Type*> by_class;
};

template <class Table>
const Type* Lookup(const Table& table, const typename Table::key_type& key) {
  const auto found = table.find(key);
  return found == table.end() ? nullptr : found->second;
}

}  // namespace

const Type* Type::Find(const std::string& name) {
  return Lookup(Immortal<Registry>().by_name, name);
}

const Type* Type::Of(const std::type_info& type) {
  return Lookup(Immortal<Registry>().by_class, type);
}

void Type::SetField(Object& object, const std::string& name, const Json& value,
                    const ReferenceResolver& resolve) const {
  const auto field = fields_.find(name);
  if (field == fields_.end()) throw std::invalid_argument("there is no such field");
  field->second(object, value, resolve);
}

const Type::Callable* Type::FindMethod(const std::string& name) const {
  const auto method = methods_.find(name);
  return method == methods_.end() ? nullptr : &method->second;
}

Type& Type::Register(const std::string& name, const std::type_info& type) {
  auto& registry = Immortal<Registry>();
  Type& added = registry.types.emplace_back();
  registry.by_name[name] = registry.by_class[type] = &added;
  return added;
}

}  // namespace platform
