// Report engine: templates, layout, preview and printing.
namespace vellamar::report {
int engineVersion() { return 1; }
}
