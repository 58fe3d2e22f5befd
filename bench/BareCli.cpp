// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of quorvale-cli's start: a C++ program that parses the same kind
// of command line with the same parser (two subcommands and their options)
// and does nothing else. bench/cli.py times it beside quorvale-cli.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Parses its arguments and ends", "quorvale_bare_cli"};
    app.require_subcommand(1);
    std::string amount, rate, term, start, unit, kind, name, output, file, payment;
    int year = 0;
    std::vector<std::string> extra;
    auto* make = app.add_subcommand("new", "New loan");
    make->add_option("--amount", amount)->required();
    make->add_option("--rate", rate)->required();
    make->add_option("--term", term)->required();
    make->add_option("--unit", unit)->check(CLI::IsMember({"years", "months", "biweeks"}));
    make->add_option("--start", start)->required();
    make->add_option("--kind", kind)->check(CLI::IsMember({"fixed", "adjustable", "biweekly"}));
    make->add_option("--name", name);
    make->add_option("-o,--output", output);
    auto* update = app.add_subcommand("update", "Update");
    update->add_option("FILE", file)->required();
    update->add_option("--year", year)->required()->check(CLI::Range(1, 100000));
    update->add_option("--rate", rate);
    update->add_option("--payment", payment);
    update->add_option("--extra", extra);
    update->add_option("-o,--output", output);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
