# Which library may include which: each folder of src/ (and of apps/) names the folders it builds
# on directly; what those build on is allowed too. A folder may always include its own headers.
# Keep this table in step with the DEPS of each library's CMakeLists.txt.
set(VENDROSK_LAYER_platform/foundation "")
set(VENDROSK_LAYER_platform/graphics "")
set(VENDROSK_LAYER_platform/render platform/graphics platform/foundation)
set(VENDROSK_LAYER_platform/ui platform/render)
set(VENDROSK_LAYER_platform/ui/declarative platform/ui)
set(VENDROSK_LAYER_platform/carplay platform/ui)
set(VENDROSK_LAYER_platform/location platform/foundation)
set(VENDROSK_LAYER_platform/storekit platform/foundation)
set(VENDROSK_LAYER_kits/analytics platform/foundation)
set(VENDROSK_LAYER_kits/geo platform/location)
# Reading OpenStreetMap extracts: only the preparer builds on it.
set(VENDROSK_LAYER_kits/geo/osm kits/geo)
set(VENDROSK_LAYER_kits/map kits/geo platform/ui)
set(VENDROSK_LAYER_kits/navigation kits/geo)
set(VENDROSK_LAYER_kits/search kits/geo)
set(VENDROSK_LAYER_kits/navigation/ui kits/navigation kits/map platform/carplay)
# The app's folders are one library and may include one another.
set(VENDROSK_APP_FOLDERS app/App app/Styles app/MapScreen app/Onboarding app/CarPlay)
foreach(folder IN LISTS VENDROSK_APP_FOLDERS)
  set(VENDROSK_LAYER_${folder} ${VENDROSK_APP_FOLDERS} kits/analytics kits/navigation/ui kits/search
      platform/ui/declarative platform/storekit)
endforeach()
set(VENDROSK_LAYER_runner app/App app/Onboarding)
set(VENDROSK_LAYER_vendrosk runner)
set(VENDROSK_LAYER_prepare kits/geo/osm kits/navigation kits/search)

# Outside libraries that stay inside the files that use them: no header of src/ may include these
# (JSON is read and written by a few .cpp files; libosmium only by the extract reader), so that
# their cost and vocabulary do not spread to every file that includes ours.
set(VENDROSK_PRIVATE_LIBRARY_INCLUDES "nlohmann/" "osmium/")
# Headers that still expose JSON values in their interface; none may join them.
set(VENDROSK_JSON_HEADERS src/kits/map/expression.h)
