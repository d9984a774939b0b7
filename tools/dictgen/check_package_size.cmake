# Run after packing: the package must stay under 4 MB; its size goes into
# the report. Arguments: -DPACKAGE=… -DREPORT=…
file(SIZE ${PACKAGE} size)
math(EXPR limit "4 * 1024 * 1024")
file(APPEND ${REPORT} "package size: ${size} bytes (limit ${limit})\n")
if(size GREATER_EQUAL limit)
  message(FATAL_ERROR "dictionary package ${PACKAGE} is ${size} bytes, not under ${limit}")
endif()
