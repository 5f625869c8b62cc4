<!DOCTYPE SEC SYSTEM "SECTION.INI"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>00 00 00.00 00</SCN>

<STL>[]</STL><DTE>mm/yy</DTE><NTE><&AST><NPR>NOTE:  This specification covers the requirements for <SCP>[]</SCP>.</NPR><&AST></NTE><PRT><TTL>PART 1   GENERAL</TTL></PRT><PRT><TTL>PART 2   PRODUCTS</TTL></PRT>   <&END></SEC>