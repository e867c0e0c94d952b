#include "lv2/lv2_turtle.h"

#include "lv2/lv2_identity.h"
#include "lv2/lv2_ports.h"
#include "lv2/lv2_version.h"
#include "module/factory_entries.h"
#include "module/module_identity.h"

#include <charconv>
#include <string>
#include <string_view>

namespace ferrovane::lv2
{

namespace
{

constexpr const char* kLicenseUri = "urn:vornhage:ferrovane:license";

constexpr ProductVersion kVersion{FERROVANE_VERSION_MAJOR, FERROVANE_VERSION_MINOR,
                                  FERROVANE_VERSION_PATCH, FERROVANE_VERSION_TWEAK};
static_assert(fitsMinorVersion(kVersion), "the version has no LV2 minor version");
static_assert(minorVersionOf(kVersion) > 0);

// Drive's text is in decibels, the standard unit that hosts know and show.
static_assert(std::string_view(kDriveParameter.units) == "dB");

void writePrefixes(std::ostream& out)
{
    out << "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
           "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
           "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
           "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n\n";
}

// A Turtle decimal: the shortest text that reads back as the same float,
// always with a point.
std::string decimal(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    std::string result(text, written.ptr);
    if (result.find('.') == std::string::npos)
        result += ".0";
    return result;
}

void writeControlPort(std::ostream& out, const ControlPort& port)
{
    const float defaultValue = portFromNormalized(port, port.parameter.defaultNormalized);
    out << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << port.index << " ;\n"
        << "\t\tlv2:symbol \"" << port.symbol << "\" ;\n"
        << "\t\tlv2:name \"" << port.name << "\" ;\n"
        << "\t\trdfs:comment \"" << port.comment << "\" ;\n";
    if (port.scale == PortScale::DriveText)
    {
        out << "\t\tlv2:default " << decimal(defaultValue) << " ;\n"
            << "\t\tlv2:minimum " << decimal(static_cast<float>(-kDriveTextLimit)) << " ;\n"
            << "\t\tlv2:maximum " << decimal(static_cast<float>(kDriveTextLimit)) << " ;\n"
            << "\t\tunits:unit units:db\n";
        return;
    }
    // A two-state switch.
    if (port.scale == PortScale::Inverted)
        out << "\t\tlv2:designation lv2:enabled ;\n";
    out << "\t\tlv2:portProperty lv2:toggled, lv2:integer ;\n"
        << "\t\tlv2:default " << static_cast<int>(defaultValue) << " ;\n"
        << "\t\tlv2:minimum 0 ;\n"
        << "\t\tlv2:maximum " << port.parameter.stepCount << "\n";
}

// The plug-in's main input or output group: `direction` is "in" or "out".
std::string groupUri(const Variant& variant, const char* direction)
{
    return std::string("<") + variant.uri + "#" + direction + ">";
}

void writeAudioPort(std::ostream& out, const Variant& variant, std::uint32_t index,
                    const AudioPort& port, bool input)
{
    out << "\t\ta lv2:" << (input ? "InputPort" : "OutputPort") << ", lv2:AudioPort ;\n"
        << "\t\tlv2:index " << index << " ;\n"
        << "\t\tlv2:symbol \"" << port.symbol << "\" ;\n"
        << "\t\tlv2:name \"" << port.name << "\" ;\n"
        << "\t\trdfs:comment \"" << port.comment << "\" ;\n"
        << "\t\tpg:group " << groupUri(variant, input ? "in" : "out") << " ;\n"
        << "\t\tlv2:designation " << port.designation << "\n";
}

void writeGroups(std::ostream& out, const Variant& variant)
{
    for (const bool input : {true, false})
        out << groupUri(variant, input ? "in" : "out") << "\n"
            << "\ta " << variant.groupClass << ", pg:" << (input ? "InputGroup" : "OutputGroup")
            << " ;\n"
            << "\tlv2:symbol \"" << (input ? "in" : "out") << "\" ;\n"
            << "\tlv2:name \"" << (input ? "Input" : "Output") << "\" .\n\n";
}

void writePlugin(std::ostream& out, const Variant& variant)
{
    writeGroups(out, variant);
    out << '<' << variant.uri << ">\n"
        << "\ta lv2:Plugin, doap:Project, lv2:WaveshaperPlugin ;\n"
        << "\tdoap:name \"" << variant.name << "\" ;\n"
        << "\tdoap:shortdesc \"" << variant.shortDescription << "\" ;\n"
        << "\trdfs:comment \"" << kPluginComment << "\" ;\n"
        << "\tdoap:maintainer [\n"
        << "\t\tfoaf:name \"" << FERROVANE_VENDOR << "\" ;\n"
        << "\t\tfoaf:homepage <" << FERROVANE_HOMEPAGE << "> ;\n"
        << "\t\tfoaf:mbox <mailto:" << FERROVANE_MAINTAINER_EMAIL << ">\n"
        << "\t] ;\n"
        << "\tdoap:license <" << kLicenseUri << "> ;\n"
        << "\tdoap:release [\n\t\tdoap:revision \"" << kModuleVersion << "\"\n\t] ;\n"
        << "\tlv2:minorVersion " << minorVersionOf(kVersion) << " ;\n"
        << "\tlv2:microVersion " << kMicroVersion << " ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable ;\n"
        << "\tui:ui <" << kUiUri << "> ;\n"
        << "\tpg:mainInput " << groupUri(variant, "in") << " ;\n"
        << "\tpg:mainOutput " << groupUri(variant, "out") << " ;\n"
        << "\tlv2:port [\n";
    const char* separator = "\t] , [\n";
    for (std::uint32_t i = 0; i < kControlPortCount; ++i)
    {
        writeControlPort(out, *kControlPorts[i]);
        out << separator;
    }
    for (std::uint32_t c = 0; c < variant.channels(); ++c)
    {
        writeAudioPort(out, variant, variant.inputPort(c), variant.inputs[c], true);
        out << separator;
    }
    for (std::uint32_t c = 0; c < variant.channels(); ++c)
    {
        writeAudioPort(out, variant, variant.outputPort(c), variant.outputs[c], false);
        out << (c + 1 < variant.channels() ? separator : "\t] .\n\n");
    }
}

} // namespace

void writeManifest(std::ostream& out)
{
    writePrefixes(out);
    for (const Variant* variant : kVariants)
        out << '<' << variant->uri << ">\n"
            << "\ta lv2:Plugin ;\n"
            << "\tlv2:binary <" << FERROVANE_LV2_BINARY << "> ;\n"
            << "\trdfs:seeAlso <" << kPluginsFile << "> .\n\n";
    out << '<' << kUiUri << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tui:binary <" << FERROVANE_LV2_UI_BINARY << "> ;\n"
        << "\trdfs:seeAlso <" << kUiFile << "> .\n";
}

void writePlugins(std::ostream& out)
{
    writePrefixes(out);
    out << '<' << kLicenseUri << ">\n"
        << "\trdfs:label \"Proprietary\" ;\n"
        << "\trdfs:comment \"Copyright " << FERROVANE_VENDOR << ". All rights reserved.\" .\n\n";
    for (const Variant* variant : kVariants)
        writePlugin(out, *variant);
}

void writeUi(std::ostream& out)
{
    writePrefixes(out);
    // Instantiation fails without a parent window, but the feature is only
    // declared optional: every host that embeds an X11 UI passes one, and a
    // required feature is one more thing for a host to turn the UI down for.
    // The host's idle calls drive the refresh and the events; the host's
    // resizing and touch are used when offered. The extension data are what
    // extension_data answers: the idle interface, and resize for a host that
    // resizes the parent window.
    out << '<' << kUiUri << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tlv2:optionalFeature ui:parent, ui:idleInterface, ui:resize, ui:touch ;\n"
        << "\tlv2:extensionData ui:idleInterface, ui:resize .\n";
}

} // namespace ferrovane::lv2
