#!/bin/sh
# Renders page images of printed logs and forms into docs/screenshots with pdftoppm
# (poppler-utils): page 1 of three logs and two forms, and the notes page of the Cooling Log.
#     tools/screenshot-documents.sh [build folder]   (default build/test)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
cmake --build "$build" --target velmora_catalogue_data
help="$build/app/HelpResources"
out="$root/docs/screenshots"
mkdir -p "$out"

# shot <document> <page> <image name>
shot() {
    pdftoppm -f "$2" -l "$2" -r 72 -png -singlefile "$help/$1.PDF" "$out/$3"
}
shot "Logs/Cooling Log" 1 log-cooling
shot "Logs/Cooling Log" 2 log-cooling-notes
shot "Logs/Cold Holding Temperature Log" 1 log-cold-holding
shot "Logs/Pest Control Log" 1 log-pest-control
shot "Forms/Employee Illness Reporting Form" 1 form-illness-report
shot "Forms/Food Allergen Menu Matrix" 1 form-allergen-matrix
