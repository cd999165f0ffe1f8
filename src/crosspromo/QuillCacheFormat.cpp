#include "crosspromo/QuillCacheFormat.h"

#include <memory>
#include <string>
#include <type_traits>

#include "engine/nrbf/NrbfGraph.h"
#include "engine/nrbf/NrbfWriter.h"
#include "engine/nrbf/RuntimeTypes.h"

namespace QuillPromo {

namespace {

using namespace lapline;

template <class R>
nrbf::MemberType classType() {
    return nrbf::MemberType::ofClass(R::kTypeName, kQuillLibrary);
}

// ------------------------------------------------------------------ writing

class Encoder {
public:
    template <class R>
    nrbf::NodeRef record(const R& value) {
        auto node = std::make_shared<nrbf::Node>();
        node->typeName = R::kTypeName;
        node->library = kQuillLibrary;
        R::fields(value, [&](const char* name, const auto& field) {
            node->members.push_back(member(name, field));
        });
        return node;
    }

private:
    nrbf::Member member(const char* name, const std::string& text) {
        return {name, nrbf::MemberType::string(), build_.string(text)};
    }

    template <class T>
    nrbf::Member member(const char* name, const std::vector<T>& items) {
        const nrbf::MemberType element = elementType<T>();
        std::vector<nrbf::NodeRef> nodes;
        for (const T& item : items) {
            if constexpr (std::is_same_v<T, std::string>)
                nodes.push_back(build_.string(item));
            else
                nodes.push_back(record(item));
        }
        return {name, nrbf::GraphBuilder::listMember(element), build_.list(element, nodes)};
    }

    template <class R>
    nrbf::Member member(const char* name, const R& value) {
        return {name, classType<R>(), record(value)};
    }

    template <class T>
    static nrbf::MemberType elementType() {
        if constexpr (std::is_same_v<T, std::string>)
            return nrbf::MemberType::string();
        else
            return classType<T>();
    }

    nrbf::GraphBuilder build_;
};

// ------------------------------------------------------------------ reading

// Builds records from a read graph by the same field lists. Every record and text built is
// charged to a budget tied to the stream's size, so references that point at one big object
// many times cannot blow the graph up.
class Decoder {
public:
    explicit Decoder(const nrbf::Graph& graph)
        : graph_(graph), budget_(8 * graph.streamBytes + 64 * 1024) {}

    template <class R>
    bool record(const nrbf::Object& object, R& into) {
        if (object.kind != nrbf::Object::Kind::Class || object.typeName != R::kTypeName ||
            !charge(sizeof(R)))
            return false;
        bool ok = true;
        R::fields(into, [&](const char* name, auto& field) {
            if (!ok)
                return;
            // A member the stream does not hold keeps its default.
            if (const nrbf::Value* value = object.member(name))
                ok = read(*value, field);
        });
        return ok;
    }

private:
    bool charge(size_t bytes) {
        if (bytes > budget_)
            return false;
        budget_ -= bytes;
        return true;
    }

    bool read(const nrbf::Value& value, std::string& into) {
        if (value.kind == nrbf::Value::Kind::Null)
            return charge(sizeof(std::string));
        const nrbf::Object* text = graph_.resolve(value);
        if (!text || text->kind != nrbf::Object::Kind::String ||
            !charge(sizeof(std::string) + text->text.size()))
            return false;
        into = text->text;
        return true;
    }

    template <class T>
    bool read(const nrbf::Value& value, std::vector<T>& into) {
        if (value.kind == nrbf::Value::Kind::Null)
            return true;
        const nrbf::Object* list = graph_.resolve(value);
        const char* element = nullptr;
        if constexpr (std::is_same_v<T, std::string>)
            element = nrbf::kStringType;
        else
            element = T::kTypeName;
        if (!list || list->kind != nrbf::Object::Kind::Class ||
            !nrbf::isListOf(list->typeName, element))
            return false;
        std::vector<T> items;
        const bool ok = nrbf::forEachListItem(graph_, *list, [&](const nrbf::Value& item) {
            items.emplace_back();
            return read(item, items.back());
        });
        into = std::move(items);
        return ok;
    }

    template <class R>
    bool read(const nrbf::Value& value, R& into) {
        if (value.kind == nrbf::Value::Kind::Null)
            return charge(sizeof(R));
        const nrbf::Object* object = graph_.resolve(value);
        return object && record(*object, into);
    }

    const nrbf::Graph& graph_;
    size_t budget_;
};

}  // namespace

std::vector<std::uint8_t> encodeQuillData(const Quill_Data& data) {
    Encoder encoder;
    const nrbf::NodeRef root = encoder.record(data);
    return nrbf::writeGraph(*root);
}

std::optional<Quill_Data> decodeQuillData(std::span<const std::uint8_t> bytes) {
    const auto graph = nrbf::readGraph(bytes);
    if (!graph)
        return std::nullopt;
    Quill_Data data;
    if (!Decoder(*graph).record(*graph->root(), data))
        return std::nullopt;
    return data;
}

}  // namespace QuillPromo
