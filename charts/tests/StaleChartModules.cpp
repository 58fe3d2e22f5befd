// SPDX-License-Identifier: GPL-3.0-or-later
// Two stale charts modules, for the loader's refusals: built with
// QUORVALE_STALE_PLUGIN, a Qt plugin of the interface's previous version;
// without it, a library that is no Qt plugin at all (the shape of a module
// from before the plugin).

#ifdef QUORVALE_STALE_PLUGIN

#include <QObject>
#include <QtPlugin>

class StaleChartModule final : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.quorvale.Quorvale.ChartModule/2")
};

#include "StaleChartModules.moc"

#else

extern "C" __attribute__((visibility("default"))) const void* quorvale_chart_module() { return nullptr; }

#endif
