<!DOCTYPE SEC SYSTEM "SECTION.INI"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>00 00 00.00 00</SCN>

<STL>[DOORS & <FRAMES>]</STL><DTE>mm/yy</DTE><NTE><&AST><NPR>NOTE:  This specification covers the requirements for <SCP>[Steel & wood
<doors>]</SCP>.</NPR><&AST></NTE><PRT><TTL>PART 1   A & B</TTL></PRT>   <&END></SEC>