file(READ "${IN}" content)
file(WRITE "${OUT}" "// Generated from db/schema.sql; do not edit.\nextern const char *const vellamarSchemaScript;\nconst char *const vellamarSchemaScript = R\"VELLAMARSQL(${content})VELLAMARSQL\";\n")
