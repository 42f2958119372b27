# A fresh installation for a group of scenario scripts: its data and screenshots removed, and the stand-in
# servers' accounts seeded from ACCOUNTS when the group names a file.
#   cmake -DDATA=dir -DSHOTS=dir [-DACCOUNTS=file] -P FreshData.cmake
file(REMOVE_RECURSE "${DATA}" "${SHOTS}")
if(ACCOUNTS)
  file(MAKE_DIRECTORY "${DATA}/servers")
  file(COPY_FILE "${ACCOUNTS}" "${DATA}/servers/accounts.json")
endif()
