#include "sdk/manifest/ManifestDocument.h"

#include <libxml/chvalid.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/files/FileReplacement.h"
#include "engine/files/RegularFile.h"
#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/TextEncoding.h"
#include "sdk/serialization/XmlMarkupCheck.h"

namespace TovarnSDKSlim {

namespace fs = std::filesystem;

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

std::string owned(xmlChar* text) {
    if (!text)
        return {};
    std::string out(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return out;
}

void initLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

void ignoreError(void*, xmlErrorPtr) {}

// Valid UTF-8 made of characters XML 1.0 can carry, so what is written reads back. (libxml2's
// own UTF-8 reader takes a stray continuation byte for the start of a character.)
void checkText(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        bool valid = false;
        const char32_t c = Serialization::TextEncoding::nextCodePoint(text, pos, valid);
        if (!valid || !xmlIsCharQ(static_cast<int>(c)))
            throw AndroidManifestError("the text \"" + std::string(text) +
                                       "\" holds a character an XML file cannot carry");
    }
}

void checkName(std::string_view name) {
    const std::string copy(name);
    if (copy.empty() || copy.find('\0') != std::string::npos ||
        xmlValidateNCName(xml(copy.c_str()), 0) != 0)
        throw AndroidManifestError("\"" + copy + "\" is not a valid XML attribute name");
}

std::string parseError(xmlParserCtxtPtr ctxt) {
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    std::string message = "malformed XML";
    if (error && error->message) {
        message += " (line " + std::to_string(error->line) + "): " + error->message;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
    }
    return message;
}

struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct XPathContextFree {
    void operator()(xmlXPathContext* ctxt) const { xmlXPathFreeContext(ctxt); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

}  // namespace

void ManifestDocument::Free::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

ManifestDocument::ManifestDocument(_xmlDoc* doc, std::string origin)
    : doc_(doc), origin_(std::move(origin)) {}

ManifestDocument ManifestDocument::load(const fs::path& file) {
    std::string error;
    const auto bytes = lapline::readRegularFile(file, kMaxFileBytes, error);
    if (!bytes) {
        if (error.starts_with("is larger than"))
            throw AndroidManifestError(file.string() + " " + error);
        throw AndroidManifestError("cannot read " + file.string() + ": " +
                                   (error == "is missing" ? std::strerror(ENOENT) : error));
    }
    return parse(*bytes, file.string());
}

ManifestDocument::Parsed ManifestDocument::readXml(std::string_view bytes,
                                                   const std::string& origin) {
    initLibxml();
    if (bytes.size() > kMaxFileBytes)
        throw AndroidManifestError(origin + " is larger than " + std::to_string(kMaxFileBytes) +
                                   " bytes");
    // Refused before libxml2 spends quadratic time on it: an element of too many attributes,
    // or a document type declaration with its entities.
    try {
        Serialization::checkMarkup(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), false,
            kMaxAttributes, /*allowDoctype=*/true);
    } catch (const Serialization::FormatError& e) {
        throw AndroidManifestError(origin + ": " + e.what());
    }
    std::unique_ptr<xmlParserCtxt, ParserFree> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw AndroidManifestError("the XML parser could not be created");
    // Whitespace between elements is kept, entities are not expanded, nothing is fetched.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, nullptr, options);
    if (!doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        throw AndroidManifestError(origin + ": " + parseError(ctxt.get()));
    }
    return {std::unique_ptr<xmlDoc, Free>(doc), ctxt->nsWellFormed != 0};
}

ManifestDocument ManifestDocument::parse(std::string_view bytes, const std::string& origin) {
    Parsed parsed = readXml(bytes, origin);
    ManifestDocument document(parsed.doc.release(), origin);
    if (!document.root())
        throw AndroidManifestError(origin + " has no root element");
    // Tied to the text it came from, so that a save changes only what is edited. A prefix
    // used without its declaration reads, but an edit that declares it would change what the
    // rest of the file means.
    try {
        if (!parsed.prefixesDeclared)
            throw AndroidManifestError("it uses a namespace prefix it does not declare");
        document.changes_ = std::make_unique<ManifestChanges>(document.doc_.get(), bytes);
    } catch (const AndroidManifestError& e) {
        document.unfollowable_ = origin + " cannot be edited in place: " + e.what();
    }
    return document;
}

xmlNode* ManifestDocument::root() const {
    return xmlDocGetRootElement(doc_.get());
}

std::vector<xmlNode*> ManifestDocument::query(const std::string& xpath,
                                              const Variables& variables) const {
    // An attribute never holds NUL, so a text with one matches nothing; cutting it short
    // would ask about a different name.
    for (const auto& [name, value] : variables) {
        if (value.find('\0') != std::string::npos)
            return {};
    }
    std::unique_ptr<xmlXPathContext, XPathContextFree> ctxt(xmlXPathNewContext(doc_.get()));
    if (!ctxt)
        throw AndroidManifestError("the XPath context could not be created");
    ctxt->error = ignoreError;
    xmlXPathRegisterNs(ctxt.get(), xml("android"), xml(kAndroidNamespace));
    for (const auto& [name, value] : variables)
        xmlXPathRegisterVariable(ctxt.get(), xml(name.c_str()),
                                 xmlXPathNewString(xml(value.c_str())));

    std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathNodeEval(root(), xml(xpath.c_str()), ctxt.get()));
    if (!result || result->type != XPATH_NODESET)
        throw AndroidManifestError("the manifest query " + xpath + " failed");
    std::vector<xmlNode*> nodes;
    if (const xmlNodeSet* set = result->nodesetval) {
        for (int i = 0; i < set->nodeNr; ++i)
            nodes.push_back(set->nodeTab[i]);
    }
    return nodes;
}

xmlNode* ManifestDocument::first(const std::string& xpath, const Variables& variables) const {
    const auto nodes = query(xpath, variables);
    return nodes.empty() ? nullptr : nodes.front();
}

bool ManifestDocument::isQualifiedName(std::string_view name) {
    const std::string copy(name);
    return !copy.empty() && copy.find('\0') == std::string::npos &&
           xmlValidateQName(xml(copy.c_str()), 0) == 0;
}

std::string ManifestDocument::attribute(xmlNode* element, std::string_view localName,
                                        const char* namespaceUri) {
    const std::string name(localName);
    return owned(namespaceUri ? xmlGetNsProp(element, xml(name.c_str()), xml(namespaceUri))
                              : xmlGetNoNsProp(element, xml(name.c_str())));
}

bool ManifestDocument::hasAttribute(xmlNode* element, std::string_view localName,
                                    const char* namespaceUri) {
    const std::string name(localName);
    return xmlHasNsProp(element, xml(name.c_str()), namespaceUri ? xml(namespaceUri) : nullptr);
}

std::string ManifestDocument::text(xmlAttr* attribute) {
    return owned(xmlNodeListGetString(attribute->doc, attribute->children, 1));
}

std::string ManifestDocument::localName(xmlAttr* attribute) {
    return reinterpret_cast<const char*>(attribute->name);
}

void ManifestDocument::setAndroidAttribute(xmlNode* element, std::string_view localName,
                                           std::string_view value) {
    checkName(localName);
    checkText(value);
    xmlNsPtr ns = xmlSearchNsByHref(doc_.get(), element, xml(kAndroidNamespace));
    // An attribute is in a namespace only through a prefix; a default namespace does not count.
    if (!ns || !ns->prefix) {
        ns = xmlSearchNs(doc_.get(), element, xml("android"));
        if (ns && !xmlStrEqual(ns->href, xml(kAndroidNamespace)))
            ns = nullptr;
        else if (!ns)
            ns = xmlNewNs(root(), xml(kAndroidNamespace), xml("android"));
    }
    if (!ns)
        throw AndroidManifestError("the prefix android is bound to another namespace");
    const std::string name(localName), text(value);
    if (!xmlSetNsProp(element, ns, xml(name.c_str()), xml(text.c_str())))
        throw AndroidManifestError("the attribute android:" + name + " could not be set");
}

void ManifestDocument::setAttribute(xmlNode* element, std::string_view name,
                                    std::string_view value) {
    checkName(name);
    checkText(value);
    const std::string n(name), text(value);
    if (!xmlSetNsProp(element, nullptr, xml(n.c_str()), xml(text.c_str())))
        throw AndroidManifestError("the attribute " + n + " could not be set");
}

xmlNode* ManifestDocument::appendElement(xmlNode* parent, std::string_view name) {
    const std::string n(name);
    xmlNodePtr element = xmlNewDocNode(doc_.get(), nullptr, xml(n.c_str()), nullptr);
    if (!element)
        throw AndroidManifestError("the element " + n + " could not be created");
    xmlAddChild(parent, element);
    // Written without a prefix, it is in the default namespace where one is declared.
    xmlSetNs(element, xmlSearchNs(doc_.get(), parent, nullptr));
    return element;
}

void ManifestDocument::removeElement(xmlNode* element) {
    xmlUnlinkNode(element);
    xmlFreeNode(element);
}

std::string ManifestDocument::toXml() const {
    if (!changes_)
        throw AndroidManifestError(unfollowable_);
    std::string bytes = changes_->rewritten(doc_.get());
    // What is written must read back as the document that was edited.
    bool same = false;
    try {
        const Parsed written = readXml(bytes, origin_);
        same = xmlDocGetRootElement(written.doc.get()) &&
               ManifestChanges::outline(written.doc.get()) == ManifestChanges::outline(doc_.get());
    } catch (const AndroidManifestError&) {
    }
    if (!same)
        throw AndroidManifestError(origin_ +
                                   ": the edit could not be written as made; the file is "
                                   "left as it was");
    return bytes;
}

void ManifestDocument::save(const fs::path& file) const {
    std::string error;
    if (!lapline::replaceFile(file, toXml(), error))
        throw AndroidManifestError(error);
}

}  // namespace TovarnSDKSlim
