#include "sdk/manifest/ManifestDocument.h"

#include <libxml/chvalid.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/files/RegularFile.h"
#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/serialization/SafeFile.h"
#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/XmlMarkupCheck.h"

namespace TovarnSDKSlim {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

bool isBlank(const xmlNode* node) {
    return node && node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node));
}

// Valid UTF-8 made of characters XML 1.0 can carry, so what is written reads back.
void checkText(std::string_view text) {
    const std::string copy(text);
    const auto* p = reinterpret_cast<const unsigned char*>(copy.c_str());
    int left = static_cast<int>(copy.size());
    while (left > 0) {
        int length = left;
        const int c = xmlGetUTF8Char(p, &length);
        if (c < 0 || !xmlIsCharQ(c))
            throw AndroidManifestError("the text \"" + copy +
                                       "\" holds a character an XML file cannot carry");
        p += length;
        left -= length;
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

ManifestDocument ManifestDocument::parse(std::string_view bytes, const std::string& origin) {
    initLibxml();
    if (bytes.size() > kMaxFileBytes)
        throw AndroidManifestError(origin + " is larger than " + std::to_string(kMaxFileBytes) +
                                   " bytes");
    // Refused before libxml2 spends quadratic time on it: an element of too many attributes,
    // or a document type declaration with its entities.
    try {
        Serialization::checkMarkup(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), false,
            kMaxAttributes);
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
    Format format;
    format.bom = bytes.starts_with(kUtf8Bom);
    std::string_view start = bytes;
    if (format.bom)
        start.remove_prefix(kUtf8Bom.size());
    format.declaration = start.starts_with("<?xml");
    ManifestDocument document(doc, format);
    if (!document.root())
        throw AndroidManifestError(origin + " has no root element");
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
    if (!ns)
        ns = xmlNewNs(root(), xml(kAndroidNamespace), xml("android"));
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

    xmlNodePtr lastElement = xmlGetLastChild(parent);
    while (lastElement && lastElement->type != XML_ELEMENT_NODE)
        lastElement = lastElement->prev;
    std::string indent;
    if (lastElement) {
        if (isBlank(lastElement->prev))
            indent = owned(xmlNodeGetContent(lastElement->prev));
        xmlAddNextSibling(lastElement, element);
    } else if (isBlank(xmlGetLastChild(parent))) {
        // Only the closing line's indentation so far: one level deeper than it.
        indent = owned(xmlNodeGetContent(xmlGetLastChild(parent))) + "    ";
        xmlAddPrevSibling(xmlGetLastChild(parent), element);
    } else {
        xmlAddChild(parent, element);
    }
    if (!indent.empty())
        xmlAddPrevSibling(element, xmlNewDocText(doc_.get(), xml(indent.c_str())));
    return element;
}

void ManifestDocument::removeElement(xmlNode* element) {
    if (isBlank(element->prev)) {
        xmlNodePtr indent = element->prev;
        xmlUnlinkNode(indent);
        xmlFreeNode(indent);
    }
    xmlUnlinkNode(element);
    xmlFreeNode(element);
}

std::string ManifestDocument::toXml() const {
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer)
        throw AndroidManifestError("the XML buffer could not be created");
    const char* encoding = reinterpret_cast<const char*>(doc_->encoding);
    xmlSaveCtxtPtr save =
        xmlSaveToBuffer(buffer.get(), encoding, format_.declaration ? 0 : XML_SAVE_NO_DECL);
    if (!save)
        throw AndroidManifestError("the XML writer could not be created");
    const long written = xmlSaveDoc(save, doc_.get());
    xmlSaveClose(save);
    if (written < 0)
        throw AndroidManifestError("the manifest could not be written as XML");
    std::string out(format_.bom ? kUtf8Bom : "");
    out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
               static_cast<size_t>(xmlBufferLength(buffer.get())));
    return out;
}

void ManifestDocument::save(const fs::path& file) const {
    const std::string data = toXml();
    try {
        Serialization::SafeFile::replace(file, data);
    } catch (const Serialization::IoError& e) {
        throw AndroidManifestError(e.what());
    }
}

}  // namespace TovarnSDKSlim
